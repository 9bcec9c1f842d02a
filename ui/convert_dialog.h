// The main window "GIF to PNG" (dialog 102): the switches and the way animated GIFs are written, the
// "Files" button and drop target that fill the conversion queue, and the status texts the worker's
// reports refresh, with the count and the time left of the batch and its failed and recovered files;
// the way to the latest output, and a desktop notification when a batch ends behind other windows.
// It starts the conversion worker when it is built and stops it in its close handshake, after asking
// while files wait. Every control is reached with Tab and its mnemonic; Ctrl+O is "Files", F1 help.
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "batch.h"
#include "convert.h"

class QLabel;
class QMessageBox;
class QProgressBar;
class CTextViewDlg;
class DesktopNotifier;
class LinkLabel;

namespace Ui {
class CConvertDialog;
}

// The time line of the status group for batch: the time left, rounded to what an estimate can tell (5 s
// under a minute, 10 s under ten minutes, whole minutes above), empty until enough files are done to
// tell; after the batch, the time it took. In the window's language.
QString time_left_text(const BatchProgress &batch);

class CConvertDialog : public QDialog, public StatusWindow {
    Q_OBJECT
public:
    // Builds the window from its form with the switches of options (the profile's),
    // shows the window and starts worker, which reports to this window: the worker runs when the
    // constructor returns. pLastPos: the application's last-picked path (bytes), not owned; worker:
    // the application's, not owned, and outlives the window.
    CConvertDialog(std::string *pLastPos, const ConversionOptions &options, ConversionWorker &worker,
                   QWidget *pParent = nullptr);
    // Stops the worker first when the close handshake has not run.
    ~CConvertDialog() override;

    bool IsClosed() const { return m_bClosed; }  // the close handshake has finished

    void UpdateData(bool bSaveAndValidate);  // true: controls -> members; false: members -> controls
    // The close handshake, once: the switches from the controls, the window hidden, the worker stopped
    // (a wait for the file in hand, with no window on screen), m_bClosed.
    void OnClose();
    // The user asks to close (Escape, the title bar's close button): with files still waiting or
    // converting, a question whether to stop, whose default keeps the work going; otherwise the window
    // closes at once. The question never blocks: the window and the worker go on meanwhile.
    void OnCloseRequested();
    // The program's own close (the end of a command-line run, the question answered with "Stop"):
    // never asks.
    void CloseNow();
    // The session is ending (logout, shutdown: the session manager's request to save, or the
    // platform's request to quit, which closes every window): from now on closing never asks, and an
    // open question goes away, so that nothing here holds the session up.
    void OnSessionEnding();
    bool IsAskingToClose() const;  // the question is open
    // Queues the paths of one arrival (a drop or a file-dialog selection) with the current switches; a
    // folder stands for the GIF files of its tree.
    void QueuePaths(const std::vector<std::string> &paths);
    void OnFiles();
    void OnAbout();
    void ShowHelpPage();
    // Clicking the failure count: the failed files of the batch with their reasons, one a line, in the
    // text viewer (the window goes on working meanwhile). Nothing when no file failed.
    void OnFailedFiles();
    // Clicking the recovered count: the same for the batch's recovered files (damaged files of which
    // every image that could be read was written), with what was damaged.
    void OnRecoveredFiles();
    // "Show Output": the output last written, selected in the file manager.
    void ShowOutput();

    // When a batch of at least one file ends while this window is not the active one (behind others,
    // minimised), a desktop notification says how many files were converted, recovered and failed.
    // With an action, the notification offers to bring this window up (with the list of failed files
    // when some failed, else of recovered files when some were recovered); without, it only tells (the
    // program is about to end). Off until enabled.
    enum class Notifications { off, without_action, with_action };
    void SetNotifications(Notifications mode) { m_notifications = mode; }
    Notifications notifications() const { return m_notifications; }
    // The notification's action: the window shown and raised, and the list it named.
    void OnNotificationAction();

    // StatusWindow: called on the worker thread, any number of times per file; they return at once.
    // The UI thread is woken at most once per refresh interval, and then shows the latest state.
    void request_repaint() override;
    void set_progress_range(int low, int high) override;
    void set_progress_position(int percent) override;
    void batch_ended(const BatchProgress &batch) override;

    // The check boxes' states as the window last took them (0 clear, 1 set, 2 half-set), which the
    // application saves to the profile.
    int32_t interlace_switch() const { return m_bInterlace; }
    int32_t delete_source_switch() const { return m_bDeleteSource; }
    int32_t histogram_switch() const { return m_bHistogram; }
    int32_t software_chunk_switch() const { return m_bSoftwareChunk; }
    int32_t smallest_switch() const { return m_bSmallest; }
    // How a GIF of two or more images is written, as the list last showed it (AnimatedGif's numbers).
    int32_t animated_gif_choice() const { return m_nAnimatedGif; }
    // The same as the engine's switch record. A half-set box stays 2 there: the engine tests each
    // switch for non-zero, so it acts as set.
    ConversionOptions switches() const;

public slots:
    void accept() override;  // Enter: nothing
    void reject() override;  // Escape and other cancels: the same as closing the window

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void RefreshDisplay();
    void ShowFileList(const BatchFailures &files, bool bRecovered);
    void OnWorkerReport();  // UI thread: the worker has news
    void ShowWorkerState();
    void OnBatchEnded(const BatchProgress &batch);
    void DescribeControls();  // tooltips and what screen readers say of the controls

    QLabel *m_ctlQueueCount;
    QLabel *m_ctlProcessedCount;
    LinkLabel *m_ctlFailedCount;
    LinkLabel *m_ctlRecoveredCount;
    QLabel *m_ctlStatus;
    QProgressBar *m_ctlProgress;
    QString m_strStatus;
    QString m_strProcessed;
    QString m_strFailed;
    int32_t m_nFailed = 0;  // the count m_strFailed shows
    QString m_strRecovered;
    int32_t m_nRecovered = 0;  // the count m_strRecovered shows
    QString m_strQueue;
    QString m_strBatch;     // "Batch: 12 of 1,703 files"
    QString m_strTimeLeft;  // "About 3 min left", then "Finished in 4 min 10 s"
    std::string m_strLatestOutput;  // the output "Show Output" shows; empty: none yet
    QString m_strDiskFree;
    QString m_strMemoryFree;
    QIcon m_hIcon;
    std::string *m_pLastPos;
    bool m_bClosed = false;
    // The check boxes' states: 0 clear, 1 set, 2 half-set (a value the profile held). UI thread only:
    // the worker gets them as a switch record (switches()) each time the window takes them.
    int32_t m_bInterlace, m_bDeleteSource, m_bHistogram, m_bSoftwareChunk, m_bSmallest;
    int32_t m_nAnimatedGif;  // the line of the animated GIF list: AnimatedGif's numbers, 0 to 2
    ConversionWorker &m_worker;
    QPointer<CTextViewDlg> m_pFailureList;  // the open list of failed (or recovered) files, if any
    QPointer<QMessageBox> m_pCloseQuestion;  // the open question whether to stop and close, if any
    bool m_bSessionEnding = false;
    bool m_bClosingNow = false;  // CloseNow() is closing the window

    // From the worker thread: a wake-up of the UI thread is on its way (or waiting for the refresh
    // timer), and the latest progress position.
    std::atomic<bool> m_bWakeUpPending{false};
    std::atomic<int> m_nProgress{0};
    QElapsedTimer m_lastShown;    // when the worker's state was last shown
    QBasicTimer m_refreshTimer;   // holds a wake-up that came too soon after the last one
    QBasicTimer m_batchTimer;     // while a batch runs: the time left counts down between reports

    Notifications m_notifications = Notifications::off;
    DesktopNotifier *m_pNotifier = nullptr;  // made at the first notification

    std::unique_ptr<Ui::CConvertDialog> m_ui;
};

// The help page: Vantorel.html in the folder of the program file (the build tree), else in
// ../share/vantorel/ relative to that folder (an installed program).
QString help_page_path();
QString help_page_path(const QString &program_folder);
