// Fixtures for the shell scenarios: a small color.tv whose texts and attributes tell where they
// came from, a help.tv built from topics of numbered lines, a LIST.TV of named items, and runs of
// the program that stop where the key script ends.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/color_file.h"
#include "core/help_file.h"
#include "core/list_file.h"
#include "core/state_file.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "support/rig.h"

namespace tavorin::test {

// Entry k has attribute k for display kind 1, 0x20 + k for kind 2 and 0x40 + k for kind 3.
inline std::uint8_t fixtureAttr(int entry, int kind) {
  return static_cast<std::uint8_t>((kind - 1) * 0x20 + entry);
}

// The text of line i of group j is "G<j> L<i>"; group 2 has a line per menu command.
inline std::string groupLine(int group, int line) {
  return "G" + std::to_string(group) + " L" + std::to_string(line);
}

inline std::string fixtureColorTv() {
  ColorSource src;
  for (int k = 1; k <= 25; ++k) {
    ColourEntryRecord e;
    for (int kind = 1; kind <= 3; ++kind) e.attr[kind - 1] = fixtureAttr(k, kind);
    e.number = k;
    src.entries.push_back(e);
  }
  for (int j = 1; j <= 17; ++j) {
    std::vector<Line80> lines;
    const int count = j == 2 ? kMenuCommands : 3;
    for (int i = 1; i <= count; ++i) lines.emplace_back(groupLine(j, i));
    src.groups.push_back(lines);
  }
  src.messages = {Line80("M1"), Line80("M2"), Line80("M3")};
  return encodeColorFile(src);
}

// "T<topic> line <i>" for i = 1..count.
inline HelpTopic numberedTopic(int topic, int count) {
  HelpTopic t;
  t.topic = topic;
  for (int i = 1; i <= count; ++i)
    t.lines.emplace_back("T" + std::to_string(topic) + " line " + std::to_string(i));
  return t;
}

inline std::string fixtureHelpTv(char insertFlag = '0', std::vector<HelpTopic> topics = {}) {
  HelpSource src;
  src.options.at(kHelpRecordLength) = insertFlag;
  if (topics.empty())
    for (int topic = 101; topic <= 1301; topic += 100) topics.push_back(numberedTopic(topic, 3));
  src.topics = std::move(topics);
  std::string out, reason;
  encodeHelpFile(src, out, reason);
  return out;
}

// A LIST.TV whose slots hold the given descriptions (and commands), slot 1 first.
struct ListEntry {
  int slot;
  std::string description;
  std::string command;
};
inline std::string listFile(const std::vector<ListEntry>& entries) {
  SessionState st;
  for (const auto& e : entries) {
    st.item(e.slot).description.assign(e.description);
    st.item(e.slot).command.assign(e.command);
  }
  return encodeList(st);
}

inline void writeFixtures(Rig& r) {
  r.dir.write("color.tv", fixtureColorTv());
  r.dir.write("help.tv", fixtureHelpTv());
}

// Runs start-up; the status, or nothing when the key script ran out first.
inline std::optional<int> runStartUp(Rig& r) {
  try {
    return startUp(r.s);
  } catch (const ScriptExhausted&) {
    return std::nullopt;
  }
}

// After a run that stopped in the list, goes on browsing with the keys queued since. True when the
// main loop ended (launch or QUIT) rather than the script.
inline bool continueMainLoop(Rig& r) {
  try {
    mainLoop(r.s);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

// A program started fresh on the top menu listTv, past the splash and waiting in the list.
struct BrowseRig : Rig {
  explicit BrowseRig(const std::string& listTv) {
    writeFixtures(*this);
    dir.write("LIST.TV", listTv);
    keys.type({ch('x')});
    started = !runStartUp(*this).has_value();
  }
  // Types keys and browses until the script ends; true when the program ended instead. A command
  // that was waiting when an earlier script ended is not continued: the keys start in the list.
  bool browse(std::vector<std::uint16_t> k) {
    keys.type(k);
    return continueMainLoop(*this);
  }
  // The same with keys typed in batches, each once the program waits after the one before has been
  // taken: a message that empties the type-ahead drops only the rest of its own batch.
  bool browseInBatches(std::initializer_list<std::vector<std::uint16_t>> batches) {
    for (const auto& b : batches) keys.type(b);
    return continueMainLoop(*this);
  }
  bool started = false;
};

inline std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace tavorin::test
