// The pictures of the toolbar buttons, drawn by the designer itself with QPainter. A tool with a
// picture shows only the picture in its band (its caption is the button's tooltip), so that the
// bands above the canvas keep every tool in one row at the window's default size.
#pragma once

#include <QIcon>
#include <QString>

namespace rpt::designer::ui {

// The picture of a tool by its id; a null icon for a tool that shows its caption instead.
QIcon toolIcon(const QString& id);

}  // namespace rpt::designer::ui
