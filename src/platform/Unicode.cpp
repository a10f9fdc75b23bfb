#include "platform/Unicode.h"

#include <locale.h>
#include <wchar.h>
#include <wctype.h>

namespace pellomar {

namespace {

// A UTF-8 locale for the character questions, whatever the process's locale:
// the C library's C.UTF-8, else the process's own.
locale_t Utf8Locale() {
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (made == static_cast<locale_t>(0))
      made = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    return made;
  }();
  return locale;
}

// Runs the question in the UTF-8 locale.
template <typename Question>
auto InUtf8Locale(Question question) {
  const locale_t utf8 = Utf8Locale();
  if (utf8 == static_cast<locale_t>(0)) return question();
  const locale_t old = uselocale(utf8);
  auto answer = question();
  uselocale(old);
  return answer;
}

}  // namespace

int DecodeUtf8(const uint8_t* bytes, std::size_t count, char32_t& codePoint) {
  const uint8_t b0 = bytes[0];
  if (b0 < 0x80) {
    codePoint = b0;
    return 1;
  }
  int length;
  char32_t cp;
  char32_t least;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1Fu;
    least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0Fu;
    least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07u;
    least = 0x10000;
  } else {
    return 0;
  }
  if (count < static_cast<std::size_t>(length)) return 0;
  for (int i = 1; i < length; ++i) {
    const uint8_t b = bytes[i];
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  codePoint = cp;
  return length;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int CharWidth(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return 1;
  return InUtf8Locale([cp] { return wcwidth(static_cast<wchar_t>(cp)); });
}

bool IsLetterOrDigit(char32_t cp) {
  if (cp < 0x80) return (cp >= '0' && cp <= '9') || ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
  return InUtf8Locale([cp] { return iswalnum(static_cast<wint_t>(cp)) != 0; });
}

char32_t FoldCase(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 0x20 : cp;
  return InUtf8Locale([cp] { return static_cast<char32_t>(towlower(static_cast<wint_t>(cp))); });
}

}  // namespace pellomar
