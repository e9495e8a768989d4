#pragma once
// The toolkit's own texts in Russian: the context menus of edit fields, the standard buttons and
// dialogs. The program's English texts of standard dialogs ("Confirm", "&Yes", "Warning", "OK")
// are set explicitly and stay as they are.

/// Loads Qt's Russian translations where the system has them; returns whether it did.
bool InstallQtRussianTranslations();
