// The plug-in's parameters as a VST3 host sees them: their CLAP information in the plug-in's
// index order, which is the host's order. Lookups by id walk this short table without
// allocating, so the audio thread may use them too; the table is read again only while
// nothing processes.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "vel/clap/clap.h"
#include "vel/clap/ext/params.h"

namespace vel::vst3 {

class ParamTable {
public:
    // [main-thread] Reads every parameter the plug-in has (none without its params extension).
    void read(const clap_plugin* plugin, const clap_plugin_params* params);
    void assign(std::vector<clap_param_info> infos) { infos_ = std::move(infos); }

    size_t size() const { return infos_.size(); }
    const clap_param_info& operator[](size_t index) const { return infos_[index]; }
    const clap_param_info* find(clap_id id) const; // null for an id the plug-in does not have
    size_t indexOf(const clap_param_info& info) const { return static_cast<size_t>(&info - infos_.data()); }

private:
    std::vector<clap_param_info> infos_;
};

} // namespace vel::vst3
