#include "vel/state/snapshot.h"

namespace vel {

std::vector<Snapshot::Item> shareItems(const std::vector<TextItem>& items, const Snapshot* base)
{
    std::vector<Snapshot::Item> out;
    out.reserve(items.size());
    for (const TextItem& item : items) {
        std::shared_ptr<const std::string> value;
        if (base)
            for (const Snapshot::Item& old : base->items)
                if (old.value && old.name == item.name && *old.value == item.value) {
                    value = old.value;
                    break;
                }
        if (!value)
            value = std::make_shared<const std::string>(item.value);
        out.push_back({item.name, std::move(value)});
    }
    return out;
}

std::vector<TextItem> textItemsOf(const Snapshot& snapshot)
{
    std::vector<TextItem> out;
    out.reserve(snapshot.items.size());
    for (const Snapshot::Item& item : snapshot.items)
        out.push_back({item.name, item.value ? *item.value : std::string()});
    return out;
}

bool sameItems(const std::vector<Snapshot::Item>& a, const std::vector<Snapshot::Item>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name)
            return false;
        if (a[i].value == b[i].value)
            continue;
        std::string_view x = a[i].value ? std::string_view(*a[i].value) : std::string_view();
        std::string_view y = b[i].value ? std::string_view(*b[i].value) : std::string_view();
        if (x != y)
            return false;
    }
    return true;
}

bool sameSetting(const Snapshot& a, const Snapshot& b)
{
    return a.stateText == b.stateText && sameItems(a.items, b.items);
}

} // namespace vel
