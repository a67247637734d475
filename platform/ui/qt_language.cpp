/*
 * Installs Qt's own translations for the program's language in place of any installed before;
 * English and indexes outside the list leave Qt's English texts. The previous translator is
 * removed first, so a failed load also leaves English.
 */
#include "platform/ui/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace ui {

namespace {
std::unique_ptr<QTranslator> gQtTranslator;
}

bool SetQtDialogLanguage(int languageIndex)
{
    if (gQtTranslator) {
        QCoreApplication::removeTranslator(gQtTranslator.get());
        gQtTranslator.reset();
    }
    if (languageIndex < 2 || languageIndex > int(kQtLanguageCodes.size()))
        return false; // English, or no language of the program
    auto translator = std::make_unique<QTranslator>();
    // Index 2 loads qtbase_fr from Qt's translations directory.
    if (!translator->load(QStringLiteral("qtbase_") +
                              QLatin1String(kQtLanguageCodes[size_t(languageIndex - 1)]),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    gQtTranslator = std::move(translator);
    return true;
}

} // namespace ui
