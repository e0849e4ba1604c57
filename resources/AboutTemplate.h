// Dialog template 20907, the page of the About sheet: its id and the ids of its controls.
#pragma once

namespace about_template {

constexpr unsigned kTemplateId = 20907;

constexpr int kTitle = 1000;      // the product title
constexpr int kPictureTop = 1001; // invisible, no size: the top edge of the picture
constexpr int kVersion = 1006;    // the version line
constexpr int kNotice = 1007;     // the notice about copying, 200 x 40
constexpr int kIconButton = 1083; // owner-drawn, disabled: the icon at twice its size

} // namespace about_template
