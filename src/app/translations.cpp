/*
 * Sets two process-wide defaults: a Russian translator for Qt's own texts and a C-style number
 * format. Both go through application or library globals, so the application object should exist
 * before the translator is installed.
 */
#include "translations.h"

#include <clocale>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtRussianTranslations()
{
    // The program speaks Russian whatever the user's locale.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The Russian locale is passed explicitly; QTranslator tries the full name qtbase_ru_RU before
    // shorter ones such as qtbase_ru.
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void UsePointForNumbers()
{
    // Only the numeric category changes; the C library's other categories keep their settings.
    std::setlocale(LC_NUMERIC, "C");
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
}
