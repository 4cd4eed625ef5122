#pragma once
#include <memory>
#include <string>
#include <vector>

#include "vel/state/state_text.h"

namespace vel {

// [main-thread] everything below.
// A remembered setting: the parameters as a state text, the effect's text items and the
// preset name it was taken with.
struct Snapshot {
    struct Item {
        std::string name;
        std::shared_ptr<const std::string> value; // shared with other snapshots while unchanged
    };
    std::string stateText; // the header and one line per parameter
    std::vector<Item> items;
    std::string presetName;
};

// Items whose name and value equal an item of base (at any position) take base's value object,
// so a long value that does not change is kept once across the history.
std::vector<Snapshot::Item> shareItems(const std::vector<TextItem>& items, const Snapshot* base);

std::vector<TextItem> textItemsOf(const Snapshot& snapshot);

// The same setting: equal state texts and, position by position, equal item names and values.
// The preset name does not count.
bool sameSetting(const Snapshot& a, const Snapshot& b);
bool sameItems(const std::vector<Snapshot::Item>& a, const std::vector<Snapshot::Item>& b);

} // namespace vel
