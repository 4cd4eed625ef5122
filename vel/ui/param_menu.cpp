#include "vel/ui/param_menu.h"

#include "vel/clap/ext/context_menu.h"
#include "vel/core/value_text.h"
#include "vel/shell/plugin.h"

#include <string>
#include <utility>

namespace vel::ui {

namespace {

// The host's extension under its released id, or the id of the draft it grew from.
const clap_host_context_menu* hostContextMenu(const clap_host* host)
{
    if (!host || !host->get_extension)
        return nullptr;
    if (auto* ext = static_cast<const clap_host_context_menu*>(host->get_extension(host, CLAP_EXT_CONTEXT_MENU)))
        return ext;
    return static_cast<const clap_host_context_menu*>(host->get_extension(host, CLAP_EXT_CONTEXT_MENU_COMPAT));
}

std::string labelOf(const char* text) { return text ? std::string(text) : std::string(); }

// Collects what the host adds during one populate call. The stack holds the list that items go
// to: the builder's own root list, then the children of each open submenu. A pointer into a
// parent's last item stays valid because the parent list only grows after its child is popped.
class MenuBuilder {
public:
    MenuBuilder(const clap_host* host, uint32_t paramId)
        : host(host), target{CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, paramId}
    {
        stack.push_back(&root);
        builder.ctx = this;
        builder.add_item = &addItemCallback;
        builder.supports = &supportsCallback;
    }

    MenuBuilder(const MenuBuilder&) = delete;
    MenuBuilder& operator=(const MenuBuilder&) = delete;

    const clap_context_menu_builder* clap() const { return &builder; }
    const clap_context_menu_target* clapTarget() const { return &target; }
    std::vector<MenuItem>& items() { return root; }

private:
    // The action of a host item. The extension is looked up again when the item is chosen, as
    // for every host extension; a host that no longer offers it makes the item do nothing.
    std::function<void()> perform(clap_id actionId) const
    {
        return [host = host, target = target, actionId] {
            const clap_host_context_menu* ext = hostContextMenu(host);
            if (ext && ext->perform)
                ext->perform(host, &target, actionId);
        };
    }

    bool add(clap_context_menu_item_kind_t kind, const void* data)
    {
        std::vector<MenuItem>& list = *stack.back();
        switch (kind) {
        case CLAP_CONTEXT_MENU_ITEM_ENTRY: {
            auto* entry = static_cast<const clap_context_menu_entry*>(data);
            if (!entry)
                return false;
            list.push_back(MenuItem::makeAction(labelOf(entry->label), perform(entry->action_id), entry->is_enabled));
            return true;
        }
        case CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY: {
            auto* entry = static_cast<const clap_context_menu_check_entry*>(data);
            if (!entry)
                return false;
            list.push_back(MenuItem::makeCheck(labelOf(entry->label), entry->is_checked, perform(entry->action_id),
                                               entry->is_enabled));
            return true;
        }
        case CLAP_CONTEXT_MENU_ITEM_SEPARATOR:
            list.push_back(MenuItem::makeSeparator());
            return true;
        case CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU: {
            auto* submenu = static_cast<const clap_context_menu_submenu*>(data);
            if (!submenu)
                return false;
            list.push_back(MenuItem::makeSubmenu(labelOf(submenu->label), {}, submenu->is_enabled));
            stack.push_back(&list.back().children);
            return true;
        }
        case CLAP_CONTEXT_MENU_ITEM_END_SUBMENU:
            // An end without its begin is ignored: the root list is never popped.
            if (stack.size() > 1)
                stack.pop_back();
            return true;
        case CLAP_CONTEXT_MENU_ITEM_TITLE: {
            auto* title = static_cast<const clap_context_menu_item_title*>(data);
            if (!title)
                return false;
            list.push_back(MenuItem::makeTitle(labelOf(title->title)));
            return true;
        }
        default:
            return false;
        }
    }

    static MenuBuilder* self(const clap_context_menu_builder* b) { return static_cast<MenuBuilder*>(b->ctx); }

    // [main-thread] called by the host inside populate
    static bool CLAP_ABI addItemCallback(const clap_context_menu_builder* b, clap_context_menu_item_kind_t kind,
                                         const void* data)
    {
        if (!b || !b->ctx)
            return false;
        try {
            return self(b)->add(kind, data);
        } catch (...) { // out of memory: nothing may cross into the host
            return false;
        }
    }

    // [main-thread]
    static bool CLAP_ABI supportsCallback(const clap_context_menu_builder*, clap_context_menu_item_kind_t kind)
    {
        return kind <= CLAP_CONTEXT_MENU_ITEM_TITLE;
    }

    const clap_host* host;
    clap_context_menu_target target;
    clap_context_menu_builder builder{};
    std::vector<MenuItem> root;
    std::vector<std::vector<MenuItem>*> stack;
};

} // namespace

std::vector<MenuItem> paramMenu(Plugin& plugin, uint32_t id)
{
    const ParamDef* def = plugin.params().find(id);
    if (!def)
        return {};
    std::vector<MenuItem> items;
    const double reset = def->defaultValue;
    // The definition's own text, not the display one: the default is named in the parameter's unit.
    items.push_back(MenuItem::makeAction("Reset to " + formatValue(*def, reset), [&plugin, id, reset] {
        plugin.session().beginEdit(id);
        plugin.session().performEdit(id, reset);
        plugin.session().endEdit(id);
    }));

    const clap_host_context_menu* ext = hostContextMenu(plugin.host());
    if (!ext || !ext->populate)
        return items;
    MenuBuilder builder(plugin.host(), id);
    if (ext->populate(plugin.host(), builder.clapTarget(), builder.clap()) && !builder.items().empty()) {
        items.push_back(MenuItem::makeSeparator());
        for (MenuItem& item : builder.items())
            items.push_back(std::move(item));
    }
    return items;
}

} // namespace vel::ui
