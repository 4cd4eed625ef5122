#include "vel/shell/session.h"

namespace vel {

Session::Session(std::span<const ParamDef> defs, std::string_view pluginId, std::string_view vendor,
                 SessionHooks& effect, SessionObserver& observer)
    : effect_(effect),
      observer_(observer),
      params_(defs),
      gestures_(params_.count()),
      editGenerations_(params_.count()),
      presets_(pluginId, vendorFolderFor(vendor))
{}

} // namespace vel
