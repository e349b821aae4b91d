#pragma once
// Puts the site icons on the engine tabs. The icon task calls from its own thread, possibly
// while the window closes: each call is carried to the user-interface thread, and once the
// window has let go of the tabs (detach) further calls are dropped without touching them.
#include <QIcon>
#include <memory>
#include <mutex>
#include <vector>

#include "icons/tab_icons.h"
#include "tab_state_mark.h"

class QTabWidget;
class UiThreadQueue;

class TabIconAdapter : public ondrel::TabIconSink {
public:
    explicit TabIconAdapter(QTabWidget* tabs);

    // Any thread.
    void setImageList(const std::vector<ondrel::TabImage>& images) override;
    void setTabImage(int tab, int image) override;

    // User-interface thread, before the tabs go.
    void detach();
    // User-interface thread: the state mark over the tab's site icon.
    void setTabMark(int tab, TabMark mark);

private:
    // User-interface thread: the tab control redraws every tab from the list it holds now.
    void showImageList(const std::vector<QImage>& images);
    void showTabImage(int tab, int image);
    void showTabIcon(int tab);
    template <class Work>
    void post(Work work);

    std::mutex mutex_;
    QTabWidget* tabs_;  // guarded by mutex_; null once detached
    UiThreadQueue* uiThread_;  // the tabs' child, gone with them
    // User-interface thread only.
    std::vector<QIcon> icons_;
    std::vector<int> tabImages_;  // per tab, -1 for none
    std::vector<TabMark> tabMarks_;  // per tab
};
