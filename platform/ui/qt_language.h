// The texts of Qt's own dialogs (print and page set-up, file dialogs, the
// standard buttons) in the program's language, from the Qt translations
// Debian ships (qt6-translations-l10n). A language Qt has no texts for, or
// an index outside the program's languages, keeps Qt's English.
#pragma once

#include <array>

namespace ui {

// The program's languages as Qt names its translation files ("qtbase_fr"),
// in the order of the language index: English, French, German, Italian,
// Spanish, Swedish, Finnish, Danish. The main window holds this list to the
// program's language count when it is compiled.
inline constexpr auto kQtLanguageCodes =
    std::to_array<const char *>({"en", "fr", "de", "it", "es", "sv", "fi", "da"});

// languageIndex 1..kQtLanguageCodes.size(). True when Qt's texts of that
// language were installed.
bool SetQtDialogLanguage(int languageIndex);

} // namespace ui
