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
/// True, after a warning naming the first one, when an order of the batch
/// is a member of a profile in the profile list.
bool IsOrderInProfile(frmFinal &form);
/// Removes every order that a profile in the profile list covers; an order
/// ticked in a list gives its entry back, unticked. No message.
void RemoveOrdersInProfile(frmFinal &form);
/// Connects the common lists' ticks and the department entry buttons to
/// the workspace's handlers.
void ConnectExamAdding(frmFinal &form);
/// The exam catalogues and the station report list are read once per
/// log-on and kept for every later opening and batch; this reads them
/// afresh at the next LoadExams (a catalogue changed meanwhile).
void ForgetCatalogues();
/// The eleven pictures of the station report list, with their keys.
std::unique_ptr<ui::ImageList> ReportPictures();

} // namespace requestTab
