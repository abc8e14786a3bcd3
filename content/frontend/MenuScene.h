// The main menu "MenuScene": the menu page and the settings page, run by MenuPageHandler.
#pragma once

namespace dh::content {

void BuildMenuScene();

}  // namespace dh::content
