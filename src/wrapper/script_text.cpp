/*
 * Cuts script text into lines and words and compares them without regard to case. The results are
 * views, not copies, so the text passed in must outlive them.
 */
#include "wrapper/script_text.h"

#include "system/text_utils.h"

namespace tavorin {

namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view line; takeLine(text, line);) lines.push_back(line);
  return lines;
}

std::string_view firstWord(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && !isSpaceOrTab(text[n])) ++n;
  return text.substr(0, n);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool startsWithWord(std::string_view text, std::string_view word, std::string_view delimiters) {
  if (text.size() < word.size() || !equalsIgnoringCase(text.substr(0, word.size()), word))
    return false;
  if (text.size() == word.size()) return true;
  const char next = text[word.size()];
  // With "." among the delimiters, "cd.." starts with the word "cd"; "cdx" does not, whatever the
  // case of its letters.
  return isSpaceOrTab(next) || delimiters.find(next) != std::string_view::npos;
}

std::string_view pausePrompt(std::string_view text) {
  // The length test keeps a lone quote as text instead of counting it as both ends. A pair with
  // nothing between becomes empty and so gets the usual prompt.
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') &&
      text.back() == text.front())
    text = text.substr(1, text.size() - 2);
  return text.empty() ? std::string_view("Press any key to continue . . .") : text;
}

}  // namespace tavorin
