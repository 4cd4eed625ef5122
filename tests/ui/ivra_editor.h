#pragma once
// Ivra created by its factory in-process, with its editor laid out and no window: input goes in
// as records, edits come out through the plug-in's edit queue and history.
#include "ivra/product.h"
#include "ivra/param_table.h"
#include "ivra/utility.h"
#include "vel/core/param_def.h"
#include "vel/hosting/hosted_plugin.h"
#include "vel/ui/editor_view.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace vel::test {

struct IvraEditor {
    explicit IvraEditor(const clap_host* host = nullptr)
    {
        const clap_plugin_factory& factory = hox::ivraFactory();
        clap = factory.create_plugin(&factory, host ? host : &record.host, hox::kPluginId);
        clap->init(clap);
        ivra = static_cast<hox::Utility*>(Plugin::from(clap));
        view = std::make_unique<ui::EditorView>(*ivra);
    }
    ~IvraEditor()
    {
        view.reset();
        clap->destroy(clap);
    }
    IvraEditor(const IvraEditor&) = delete;
    IvraEditor& operator=(const IvraEditor&) = delete;

    void run(std::initializer_list<ui::Input> inputs) { run(std::vector<ui::Input>(inputs)); }
    void run(const std::vector<ui::Input>& inputs)
    {
        for (const ui::Input& input : inputs)
            view->feed(input);
    }

    double value(uint32_t id) const { return ivra->params().value(id); }
    double normalised(uint32_t id) const { return toNormalised(*ivra->params().find(id), value(id)); }
    void setNormalised(uint32_t id, double n) { ivra->params().set(id, fromNormalised(*ivra->params().find(id), n)); }
    size_t undoSteps() const { return ivra->session().history().undo.size(); }

    // What the host would receive at its next flush.
    std::vector<hosting::OutputEvents::Event> flushed()
    {
        hosting::OutputEvents out;
        const clap_plugin* clap = ivra->clap();
        static_cast<const clap_plugin_params*>(clap->get_extension(clap, CLAP_EXT_PARAMS))
            ->flush(clap, nullptr, out.list());
        return out.events;
    }

    hosting::HostRecord record;
    const clap_plugin* clap = nullptr;
    hox::Utility* ivra = nullptr;
    std::unique_ptr<ui::EditorView> view;
};

} // namespace vel::test
