#pragma once
// The commands of the result lists' context menu, on the rows a user has selected.
#include <QString>
#include <vector>

class Prompts;
class QWidget;
class ResultListModel;

enum class ResultCommand { copyMagnetLink, copyTitle, download };

// `rows`: the list's rows that are selected, in the order the list shows them. The copy
// commands put their cells on the clipboard one per line; with no row selected that is an
// empty text. "Download" hands each magnet link among them to the system's handler, and asks
// first when there are more than a handful.
void runResultCommand(ResultCommand command, const ResultListModel& list, const std::vector<int>& rows,
                      Prompts& prompts, QWidget* owner);

QString resultCommandCaption(ResultCommand command);
