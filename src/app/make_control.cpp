#include "app/make_control.h"

#include <type_traits>

namespace vantelo::app {

std::unique_ptr<controls::Control> makeControl(const ControlEntry& entry, controls::EventSink sink) {
  return std::visit(
      [&](const auto& settings) -> std::unique_ptr<controls::Control> {
        using Settings = std::decay_t<decltype(settings)>;
        if constexpr (std::is_same_v<Settings, controls::ButtonSettings>) {
          return std::make_unique<controls::Button>(settings, std::move(sink));
        } else if constexpr (std::is_same_v<Settings, controls::PictureBoxSettings>) {
          return std::make_unique<controls::PictureBox>(settings);
        } else if constexpr (std::is_same_v<Settings, controls::OverlayLabelSettings>) {
          return std::make_unique<controls::OverlayLabel>(settings);
        } else if constexpr (std::is_same_v<Settings, controls::PageViewSettings>) {
          return std::make_unique<controls::PageView>(settings, std::move(sink));
        } else if constexpr (std::is_same_v<Settings, controls::EditBoxSettings>) {
          return std::make_unique<controls::EditBox>(settings);
        } else if constexpr (std::is_same_v<Settings, controls::GroupBoxSettings>) {
          return std::make_unique<controls::GroupBox>(settings);
        } else if constexpr (std::is_same_v<Settings, controls::RichTextSettings>) {
          return std::make_unique<controls::RichTextView>(settings, std::move(sink));
        }
      },
      entry.settings);
}

}  // namespace vantelo::app
