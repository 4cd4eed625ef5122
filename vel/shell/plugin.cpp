#include "vel/shell/plugin.h"

#include "vel/gfx/theme.h"

namespace vel {

Plugin::Plugin(const clap_host* host, const Product& product)
    : product_(product),
      theme_(product.theme ? product.theme : &greyTheme()),
      host_(host),
      face_(*this, product.descriptor),
      session_(product.params, product.descriptor && product.descriptor->id ? product.descriptor->id : "",
               product.descriptor && product.descriptor->vendor ? product.descriptor->vendor : "", *this, *this),
      notices_(host, session_.params(), *this),
      editor_(host),
      frame_(*this, session_, notices_, host)
{}

// The window goes first: it may reach into the plug-in until its last moment.
Plugin::~Plugin() { editor_.close(); }

std::string_view Plugin::description() const
{
    const clap_plugin_descriptor* desc = product_.descriptor;
    return desc && desc->description ? std::string_view(desc->description) : std::string_view();
}

} // namespace vel
