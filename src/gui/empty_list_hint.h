#pragma once
// A note shown inside a result list while it has no rows, so that a first start without engine
// files is not an empty window: it says where the engine files are looked for and how to add one.
#include <QLabel>
#include <filesystem>

class QAbstractItemView;

class EmptyListHint : public QLabel {
    Q_OBJECT
public:
    // Sits over list's rows and follows the row count of the model the list shows now.
    EmptyListHint(QAbstractItemView* list, const QString& text);

private:
    void followRowCount();

    QAbstractItemView* list_;
};

// The note for a start that found no engine file in confFolder.
QString noEngineFilesHint(const std::filesystem::path& confFolder);
