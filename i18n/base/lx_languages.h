// The program's interface languages: English, French, German, Italian,
// Spanish, Swedish, Finnish, Danish. Their count is the one the translation
// sources' columns, the Language menu and every window's translation
// component are made for, and the one the main window's stored dispatcher
// holds (NumOfLanguages); every other use derives from it. Each list of the
// languages (their codes, menu items, captions, handlers) holds itself to it
// with a static_assert that names the list, so a count the lists do not
// match stops the build (docs/developing.md, "A new interface language").
#pragma once

namespace i18n {

inline constexpr int kLanguageCount = 8;

} // namespace i18n
