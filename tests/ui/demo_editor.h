#pragma once
// The demo gain made by its factory in-process, with its own preset folder and its editor laid
// out without a window, as the window would drive it: input records in, the plug-in's
// presets, history and folder out.
#include "demo/product.h"
#include "vel/shell/single_plugin_factory.h"
#include "tests/support/scratch.h"
#include "tests/support/state_plugin.h"
#include "vel/hosting/hosted_plugin.h"
#include "vel/shell/plugin.h"
#include "vel/ui/editor_view.h"
#include "vel/ui/preset_bar.h"
#include "vel/ui/preset_browser.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace vel::test {

// The widget of type W in the editor's list, or null.
template <typename W> W* findWidget(ui::WidgetHost& host)
{
    for (auto& widget : host.widgets())
        if (auto* w = dynamic_cast<W*>(widget.get()))
            return w;
    return nullptr;
}

inline ui::Point centre(const Rect& r) { return {r.x + r.w / 2.0f, r.y + r.h / 2.0f}; }

struct DemoEditor {
    DemoEditor()
    {
        base = testing::scratchFolder(testing::testFileName(), true).string();
        ::setenv("VEL_PRESETS", base.c_str(), 1);
        const clap_plugin_factory* factory = &vel::factoryOf<hox::kDemoGainProduct>.clap;
        clap = factory->create_plugin(factory, &record.host, hox::kDemoGainProduct.descriptor->id);
        clap->init(clap);
        plugin = Plugin::from(clap);
        view = std::make_unique<ui::EditorView>(*plugin);
    }
    ~DemoEditor()
    {
        view.reset();
        clap->destroy(clap);
        ::unsetenv("VEL_PRESETS");
    }
    DemoEditor(const DemoEditor&) = delete;
    DemoEditor& operator=(const DemoEditor&) = delete;

    void run(std::initializer_list<ui::Input> inputs)
    {
        for (const ui::Input& input : inputs)
            view->feed(input);
    }
    void click(ui::Point p) { run({ui::move(p.x, p.y), ui::press(p.x, p.y), ui::release()}); }
    void clickItem(ui::PresetBar::Item item) { click(centre(bar()->layout().items[item])); }

    ui::PresetBar* bar() { return findWidget<ui::PresetBar>(view->host); }
    ui::PresetBrowser* browser() { return findWidget<ui::PresetBrowser>(view->host); }

    std::string folder() const { return base + "/" + hox::kDemoGainProduct.descriptor->id; }
    bool hasFile(const std::string& name) const { return std::filesystem::exists(folder() + "/" + name); }
    double value(uint32_t id) const { return plugin->params().value(id); }

    std::string base;
    hosting::HostRecord record;
    const clap_plugin* clap = nullptr;
    Plugin* plugin = nullptr;
    std::unique_ptr<ui::EditorView> view;
};

} // namespace vel::test
