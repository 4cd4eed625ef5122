/*
 * Fills a clap_host and its context-menu table with static callbacks, each of which that needs the
 * object finds it again through host_data. The plug-in under test asks for the menu by id, then
 * calls populate, which hands its builder to the script, or perform, which appends to a record. A
 * test sets the offered id and the script before those calls and reads the recorded target and
 * actions afterwards. The static helpers let a script add one item each and pass on the builder's
 * result.
 */
#pragma once
// A host that offers only the context-menu extension, under the id a test chooses, and adds
// whatever the test's script adds to a parameter's menu. It records what it is asked to perform.
#include "vel/clap/ext/context_menu.h"
#include "vel/clap/host.h"

#include <cstring>
#include <functional>
#include <vector>

namespace vel::test {

class FakeMenuHost {
public:
    struct Performed {
        uint32_t targetKind;
        clap_id targetId;
        clap_id actionId;
    };

    FakeMenuHost()
    {
        host.clap_version = CLAP_VERSION;
        host.host_data = this;
        host.name = "menu test host";
        host.vendor = "test";
        host.url = "";
        host.version = "1";
        host.get_extension = &getExtension;
        // The three requests do nothing, but the pointers must be set, since a plug-in may call
        // them without a null check.
        host.request_restart = [](const clap_host*) {};
        host.request_process = [](const clap_host*) {};
        host.request_callback = [](const clap_host*) {};
        menu.populate = &populate;
        menu.perform = &perform;
        menu.can_popup = [](const clap_host*) { return false; };
        menu.popup = [](const clap_host*, const clap_context_menu_target*, int32_t, int32_t, int32_t) { return false; };
    }
    // host_data holds this object's address, so the callbacks of a copied host would still read
    // and write the original.
    FakeMenuHost(const FakeMenuHost&) = delete;
    FakeMenuHost& operator=(const FakeMenuHost&) = delete;

    clap_host host{};
    clap_host_context_menu menu{};
    const char* offeredId = CLAP_EXT_CONTEXT_MENU; // null offers nothing
    // Adds the host's items; its result is populate's.
    std::function<bool(const clap_context_menu_builder*)> script;
    std::vector<Performed> performed;
    // Keeps these two invalid values until populate gets a target; a call with a null target
    // leaves the last one in place.
    clap_context_menu_target populatedFor{UINT32_MAX, CLAP_INVALID_ID};

    // Helpers for scripts.
    static bool entry(const clap_context_menu_builder* b, const char* label, clap_id action, bool enabled = true)
    {
        // The item is a local, so its address is valid only until add_item returns. The other
        // helpers with data work the same way.
        const clap_context_menu_entry e{label, enabled, action};
        return b->add_item(b, CLAP_CONTEXT_MENU_ITEM_ENTRY, &e);
    }
    static bool check(const clap_context_menu_builder* b, const char* label, bool checked, clap_id action)
    {
        const clap_context_menu_check_entry e{label, true, checked, action};
        return b->add_item(b, CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY, &e);
    }
    static bool title(const clap_context_menu_builder* b, const char* text)
    {
        const clap_context_menu_item_title t{text, true};
        return b->add_item(b, CLAP_CONTEXT_MENU_ITEM_TITLE, &t);
    }
    static bool beginSubmenu(const clap_context_menu_builder* b, const char* label, bool enabled = true)
    {
        const clap_context_menu_submenu s{label, enabled};
        return b->add_item(b, CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU, &s);
    }
    static bool endSubmenu(const clap_context_menu_builder* b)
    {
        return b->add_item(b, CLAP_CONTEXT_MENU_ITEM_END_SUBMENU, nullptr);
    }
    static bool separator(const clap_context_menu_builder* b)
    {
        return b->add_item(b, CLAP_CONTEXT_MENU_ITEM_SEPARATOR, nullptr);
    }

private:
    static FakeMenuHost* self(const clap_host* h) { return static_cast<FakeMenuHost*>(h->host_data); }

    static const void* CLAP_ABI getExtension(const clap_host* h, const char* id)
    {
        const FakeMenuHost* f = self(h);
        // The null test comes first because strcmp must not be given a null pointer. The id is
        // compared on each call, so a test may change offeredId after construction.
        return f->offeredId && std::strcmp(id, f->offeredId) == 0 ? &f->menu : nullptr;
    }
    static bool CLAP_ABI populate(const clap_host* h, const clap_context_menu_target* target,
                                  const clap_context_menu_builder* builder)
    {
        FakeMenuHost* f = self(h);
        if (target)
            f->populatedFor = *target;
        // Calling an empty std::function throws, so a host without a script reports false instead.
        return f->script ? f->script(builder) : false;
    }
    static bool CLAP_ABI perform(const clap_host* h, const clap_context_menu_target* target, clap_id action)
    {
        // A missing target is recorded as UINT32_MAX and CLAP_INVALID_ID, so the call still leaves
        // an entry.
        self(h)->performed.push_back(
            {target ? target->kind : UINT32_MAX, target ? target->id : CLAP_INVALID_ID, action});
        return true;
    }
};

} // namespace vel::test
