// The main window "GIF to PNG" (dialog 102): the switches, the way animated GIFs are written, the
// scale and the animated PNG's plays,
// where the outputs go and what an existing output name means, the "Files" and "Folder" buttons and
// the drop target that fill the conversion queue (an http: or https: address dropped from a browser is
// fetched first), the "Stop" button that empties it, and the status texts the worker's reports
// refresh, with the count and the time left of the batch and its failed, recovered and skipped files;
// the way to the latest output, and a desktop notification when a batch ends behind other windows.
// It starts the conversion worker when it is built and stops it in its close handshake, after asking
// while files wait; every close hides the window at once, and the file in hand ends off the screen.
// Every control is reached with Tab and its mnemonic; Ctrl+O is "Files", F1 help.
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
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
class QUrl;
class UrlFetcher;

// Where the window puts the outputs, as the profile keeps it: beside each GIF (place 0) or in folder
// (place 1), which stays remembered while place is 0; with keep_trees, a dropped tree keeps its
// folders there (0 or 1, or 2 for a half-set box, which acts as set).
struct OutputChoice {
    int32_t place = 0;
    std::string folder;  // bytes, as the file system has them; empty: none chosen yet
    int32_t keep_trees = 1;
};

namespace Ui {
class CConvertDialog;
}

class CConvertDialog : public QDialog, public StatusWindow {
    Q_OBJECT
public:
    // Builds the window from its form with the switches of options (the profile's),
    // shows the window and starts worker, which reports to this window: the worker runs when the
    // constructor returns. pLastPos: the application's last-picked path (bytes), not owned; worker:
    // the application's, not owned, and outlives the window.
    CConvertDialog(std::string *pLastPos, const ConversionOptions &options, ConversionWorker &worker,
                   const OutputChoice &output = OutputChoice(), QWidget *pParent = nullptr);
    // Stops the worker first when the close handshake has not run.
    ~CConvertDialog() override;

    bool IsClosed() const { return m_bClosed; }  // the close handshake has finished
    bool IsClosing() const { return m_bClosing; }  // the close has begun (the window is hidden)

    void UpdateData(bool bSaveAndValidate);  // true: controls -> members; false: members -> controls
    // The close handshake, once: the switches from the controls, the window (and the question) hidden
    // at once, fetches ended and the worker asked to stop. The UI thread does not wait: the worker
    // finishes the file in hand off the screen, and its acknowledgement, in the event loop, joins it
    // and sets m_bClosed.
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
    // "Folder": a folder chosen in the folder dialog joins the queue, for the GIF files of its whole
    // tree or of itself alone.
    void OnAddFolder(bool bSubFolders);
    // "Choose...": the output folder, chosen in the folder dialog; the outputs then go there.
    void OnChooseOutputFolder();
    // "Stop": the files waiting and the fetches in hand are dropped (the file in hand is finished), and
    // the status line says how many; the window stays.
    void OnStop();
    // A dropped address: http: and https: are fetched into the output folder (or, with the outputs
    // beside the sources, the user's download folder) and then queued; any other is a failed file of
    // the queue, "not a local file".
    void OnDroppedUrls(const QList<QUrl> &urls);
    // Fetches that have not ended yet (each waits to join the queue).
    int FetchesPending() const;
    // The limits of one fetch (for tests; the defaults are UrlFetcher's).
    void SetFetchLimits(qint64 max_bytes, int time_limit_ms);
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
    // minimised), a desktop notification says how many files were converted, recovered, skipped and
    // failed. With an action, the notification offers to bring this window up (with the list of failed
    // files when some failed, else of recovered files when some were recovered); without, it only
    // tells (the program is about to end), except for a batch with failed or recovered files, which
    // keeps the window open and so offers the action too. Off until enabled.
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
    void worker_stopping() override;

    // The check boxes' states as the window last took them (0 clear, 1 set, 2 half-set), which the
    // application saves to the profile.
    int32_t interlace_switch() const { return m_bInterlace; }
    int32_t delete_source_switch() const { return m_bDeleteSource; }
    int32_t histogram_switch() const { return m_bHistogram; }
    int32_t software_chunk_switch() const { return m_bSoftwareChunk; }
    int32_t smallest_switch() const { return m_bSmallest; }
    // How a GIF of two or more images is written, as the list last showed it (AnimatedGif's numbers).
    int32_t animated_gif_choice() const { return m_nAnimatedGif; }
    int32_t png_names_switch() const { return m_bPngNames; }
    int32_t keep_dates_switch() const { return m_bKeepDates; }
    int32_t scale_choice() const { return m_nScale; }  // 1 to 16
    int32_t plays_choice() const { return m_nPlays; }  // -1 as the GIF, 0 for ever, else the plays
    // What an existing output name means, as the list last showed it: 0 replace it, 1 skip the GIF.
    int32_t existing_choice() const { return m_nExisting; }
    // Where the outputs go, as the window last took it.
    OutputChoice output_choice() const;
    // The same as the worker's place of the outputs.
    OutputPlace output_place() const;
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
    void FinishClose();  // UI thread: the worker has acknowledged the stop
    void ShowOutputChoice();  // the list of places and the box that depends on it
    void ShowPlaysChoice();   // the plays, open while the animated PNG is the way of writing
    UrlFetcher &Fetcher();  // made at the first dropped address
    int AbortFetches();     // ends the fetches in hand (each an arrival of the worker's): how many
    void QueueFetched(const QUrl &url, const QString &path);
    void QueueFetchFailure(const QUrl &url, const QString &english, const QString &shown);
    QString DiskFolder() const;  // the folder whose file system the free space is shown of
    void NoteSourceFolder(const std::string &path);  // a file or folder picked or dropped
    int WorkWaiting() const;  // files queued or in hand, and fetches that will queue one
    void ShowFileList(const BatchFailures &files, bool bRecovered);
    void OnWorkerReport();  // UI thread: the worker has news
    void ShowWorkerState();
    void OnBatchEnded(const BatchProgress &batch);
    void DescribeControls();  // tooltips and what screen readers say of the controls

    QLabel *m_ctlQueueCount;
    QLabel *m_ctlProcessedCount;
    LinkLabel *m_ctlFailedCount;
    LinkLabel *m_ctlRecoveredCount;
    QLabel *m_ctlSkippedCount;
    QLabel *m_ctlStatus;
    QProgressBar *m_ctlProgress;
    QString m_strStatus;
    QString m_strProcessed;
    QString m_strFailed;
    int32_t m_nFailed = 0;  // the count m_strFailed shows
    QString m_strRecovered;
    int32_t m_nRecovered = 0;  // the count m_strRecovered shows
    QString m_strSkipped;
    QString m_strQueue;
    QString m_strBatch;     // "Batch: 12 of 1,703 files"
    QString m_strTimeLeft;  // "About 3 min left", then "Finished in 4 min 10 s"
    std::string m_strLatestOutput;  // the output "Show Output" shows; empty: none yet
    QString m_strDiskFree;
    QString m_strMemoryFree;
    QIcon m_hIcon;
    std::string *m_pLastPos;
    std::string m_strSourceFolder;  // the folder last picked or dropped (or of the file last picked)
    bool m_bClosed = false;
    bool m_bClosing = false;  // OnClose has run: hidden, waiting for the worker's acknowledgement
    // The check boxes' states: 0 clear, 1 set, 2 half-set (a value the profile held). UI thread only:
    // the worker gets them as a switch record (switches()) each time the window takes them.
    int32_t m_bInterlace, m_bDeleteSource, m_bHistogram, m_bSoftwareChunk, m_bSmallest;
    int32_t m_nAnimatedGif;  // the line of the animated GIF list: AnimatedGif's numbers, 0 to 4
    int32_t m_bPngNames, m_bKeepDates;  // check boxes, as the others
    int32_t m_nScale;        // the scale spin box, 1 to 16
    int32_t m_nPlays;        // the plays list: -1 as the GIF, 1 once, 0 for ever, or any other number
    int32_t m_nExisting;     // the line of the existing output list: 0 replace, 1 skip the GIF
    int32_t m_nOutputPlace;  // 0 beside each GIF, 1 m_strOutputFolder
    std::string m_strOutputFolder;  // the folder chosen last, bytes; empty: none
    int32_t m_bKeepTrees;    // the box "Keep the folders of a dropped tree"
    // After "Stop": what the status line says once the file in hand is done, in the batch it stopped.
    QString m_strStopNote;
    int32_t m_nStopBatch = -1;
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
    UrlFetcher *m_pFetcher = nullptr;        // made at the first dropped address

    std::unique_ptr<Ui::CConvertDialog> m_ui;
};

// The help page: Vantorel.LANGUAGE.html for the window's language where it is shipped, else
// Vantorel.html; in the folder of the program file (the build tree), else in ../share/vantorel/
// relative to that folder (an installed program).
QString help_page_path();
QString help_page_path(const QString &program_folder, const QString &language = QString());
