// Context menu: host and plug-in add items to each other's menus and run their actions.
#pragma once

#include "vel/clap/plugin.h"

static CLAP_CONSTEXPR const char CLAP_EXT_CONTEXT_MENU[] = "clap.context-menu/1";
// Id of the draft this extension grew from; same records, still offered by older hosts.
static CLAP_CONSTEXPR const char CLAP_EXT_CONTEXT_MENU_COMPAT[] = "clap.context-menu.draft/0";

#ifdef __cplusplus
extern "C" {
#endif

enum {
    CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL = 0,
    CLAP_CONTEXT_MENU_TARGET_KIND_PARAM = 1, // id is a parameter id
};

typedef struct clap_context_menu_target {
    uint32_t kind;
    clap_id id;
} clap_context_menu_target_t;

enum {
    CLAP_CONTEXT_MENU_ITEM_ENTRY = 0,         // data: const clap_context_menu_entry_t *
    CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY = 1,   // data: const clap_context_menu_check_entry_t *
    CLAP_CONTEXT_MENU_ITEM_SEPARATOR = 2,     // data: null
    CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU = 3, // data: const clap_context_menu_submenu_t *
    CLAP_CONTEXT_MENU_ITEM_END_SUBMENU = 4,   // data: null
    CLAP_CONTEXT_MENU_ITEM_TITLE = 5,         // data: const clap_context_menu_item_title_t *
};
typedef uint32_t clap_context_menu_item_kind_t;

typedef struct clap_context_menu_entry {
    const char* label;
    bool is_enabled; // false: greyed out
    clap_id action_id;
} clap_context_menu_entry_t;

typedef struct clap_context_menu_check_entry {
    const char* label;
    bool is_enabled;
    bool is_checked;
    clap_id action_id;
} clap_context_menu_check_entry_t;

typedef struct clap_context_menu_item_title {
    const char* title;
    bool is_enabled;
} clap_context_menu_item_title_t;

typedef struct clap_context_menu_submenu {
    const char* label;
    bool is_enabled;
} clap_context_menu_submenu_t;

// Valid only on the thread that handed it out, for the duration of that call.
typedef struct clap_context_menu_builder {
    void* ctx;

    bool(CLAP_ABI* add_item)(const struct clap_context_menu_builder* builder, clap_context_menu_item_kind_t item_kind,
                             const void* item_data);

    bool(CLAP_ABI* supports)(const struct clap_context_menu_builder* builder, clap_context_menu_item_kind_t item_kind);
} clap_context_menu_builder_t;

// A null target means the global context in every call below.
typedef struct clap_plugin_context_menu {
    // [main-thread]
    bool(CLAP_ABI* populate)(const clap_plugin_t* plugin, const clap_context_menu_target_t* target,
                             const clap_context_menu_builder_t* builder);

    // [main-thread]
    bool(CLAP_ABI* perform)(const clap_plugin_t* plugin, const clap_context_menu_target_t* target, clap_id action_id);
} clap_plugin_context_menu_t;

typedef struct clap_host_context_menu {
    // [main-thread]
    bool(CLAP_ABI* populate)(const clap_host_t* host, const clap_context_menu_target_t* target,
                             const clap_context_menu_builder_t* builder);

    // [main-thread]
    bool(CLAP_ABI* perform)(const clap_host_t* host, const clap_context_menu_target_t* target, clap_id action_id);

    // May change once the plug-in window exists.
    // [main-thread]
    bool(CLAP_ABI* can_popup)(const clap_host_t* host);

    // x, y are relative to the plug-in window when embedded, screen coordinates otherwise.
    // [main-thread]
    bool(CLAP_ABI* popup)(const clap_host_t* host, const clap_context_menu_target_t* target, int32_t screen_index,
                          int32_t x, int32_t y);
} clap_host_context_menu_t;

#ifdef __cplusplus
}
#endif
