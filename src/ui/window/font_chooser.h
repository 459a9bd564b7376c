// The font chooser of a font field of the program's own form.
#pragma once

#include <functional>
#include <string>

#include <gtk/gtk.h>

namespace formsnare {

// Runs GTK's font chooser, titled `title`, on the font `current` names (as
// Pango names fonts, "Sans Bold 12"; none: the chooser's own); `chosen`
// gets the chosen font's name, or nothing when the user cancelled.
void RunFontChooser(GtkWindow* parent, const std::string& title, const std::string& current,
                    std::function<void(std::string)> chosen);

}  // namespace formsnare
