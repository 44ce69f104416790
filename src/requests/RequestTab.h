#pragma once

// What the files of the workspace's request tab share among themselves:
// the set-up of its grids and the pictures of the station report list.

#include <memory>

class frmFinal;

namespace ui {
class ImageList;
}

namespace requestTab {

/// Empties the orders grid: the header and one blank row, 22 columns.
void ResetOrders(frmFinal &form);
/// Sizes the orders grid's columns to the grid's width.
void SizeOrderColumns(frmFinal &form);
/// Keeps the orders grid's columns in proportion when the grid is resized.
void WatchOrdersWidth(frmFinal &form);
/// Empties the laboratory profile grid: the header and one blank row.
void ResetProfileList(frmFinal &form);
/// Connects the common lists' ticks and the department entry buttons to
/// the workspace's handlers.
void ConnectExamAdding(frmFinal &form);
/// The eleven pictures of the station report list, with their keys.
std::unique_ptr<ui::ImageList> ReportPictures();

} // namespace requestTab
