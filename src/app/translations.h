#pragma once
// The program's language and number format, set once at start: the toolkit's own texts in
// Russian (the context menus of edit fields, the standard buttons and dialogs), and numbers
// shown and read with a point. The program's English texts of standard dialogs ("Confirm",
// "&Yes", "Warning", "OK") are set explicitly and stay as they are.

/// Loads Qt's Russian translations where the system has them; returns whether it did.
bool InstallQtRussianTranslations();

/// Numbers are shown and read with a point and without group separators, whatever the user's
/// regional settings say.
void UsePointForNumbers();
