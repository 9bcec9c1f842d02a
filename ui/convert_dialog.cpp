#include "convert_dialog.h"

#include "open_request.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QSpinBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>

#include <functional>

#include "about_dialog.h"
#include "desktop_notifier.h"
#include "dialog_units.h"
#include "file_manager.h"
#include "help_page.h"
#include "icon.h"
#include "link_label.h"
#include "status_texts.h"
#include "string_table.h"
#include "system_info.h"
#include "text_view_dialog.h"
#include "translations.h"
#include "ui_convert_dialog.h"
#include "url_fetcher.h"

namespace {

// The worker's reports reach the window at most this often; those in between are summed up by the
// latest state (the mailbox keeps only the latest text anyway). A person cannot read faster, and the
// window's work then depends on time, not on the number of files.
constexpr qint64 kRefreshIntervalMs = 50;

// While a batch runs, the time left is counted down this often between the worker's reports.
constexpr int kBatchTickMs = 1000;

// Raises window and gives it the keyboard. The offscreen platform of a headless run has no stacking
// order and warns on every raise.
void bring_to_front(QWidget *window) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    window->raise();
    window->activateWindow();
}

// A check-box member in the form's terms: a value outside 0..2 (a hand-edited profile) shows clear.
Qt::CheckState check_state_of(int32_t &member) {
    int32_t value = member;
    if (value < 0 || value > 2) member = value = 0;
    return value == 2 ? Qt::PartiallyChecked : value == 1 ? Qt::Checked : Qt::Unchecked;
}

// Only a change of state is written: setting a box repaints it, and so the window beneath it, whose
// paint refreshes the boxes again. Offering the third state or not paints nothing.
void show_state(QCheckBox *box, int32_t &member) {
    Qt::CheckState state = check_state_of(member);
    bool half_set = state == Qt::PartiallyChecked;
    if (box->isTristate() != half_set) box->setTristate(half_set);
    if (box->checkState() != state) box->setCheckState(state);
}

// The switches are plain check boxes: a stored 2 only shows half-set, and the first click or space
// bar on such a box sets it; from then on it toggles between set and clear.
void make_two_state_on_click(QCheckBox *box) {
    QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
}

// Sees every event of the application (installed on it) and tells of the platform's request to quit,
// before the toolkit acts on it; a child of the window, so it goes with it.
class QuitWatcher : public QObject {
public:
    QuitWatcher(QObject *parent, std::function<void()> quitting) : QObject(parent), m_quitting(std::move(quitting)) {}
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Quit) m_quitting();
        return false;
    }

private:
    std::function<void()> m_quitting;
};
// A choice member in the form's terms: a value that is no line of the list (a hand-edited profile)
// shows the first line. Only a change is written, as for the check boxes.
void show_choice(QComboBox *list, int32_t &member) {
    if (member < 0 || member >= list->count()) member = 0;
    if (list->currentIndex() != member) list->setCurrentIndex(member);
}

// The plays of a line of the plays list: as the GIF (-1), once, for ever (0), or the number of its own line.
int32_t plays_of_line(const QComboBox *list, int line) {
    switch (line) {
    case 1:
        return 1;
    case 2:
        return 0;
    case 3:
        return list->itemData(3).toInt();
    default:
        return -1;
    }
}

int32_t state_of(const QCheckBox *box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

}  // namespace

QString help_page_path(const QString &program_folder, const QString &language) {
    // The page in the window's language where one is shipped, else the English one; each beside the
    // program first, then installed.
    QStringList names;
    if (!language.isEmpty() && language != QLatin1String("en")) names << QStringLiteral("Vantorel.%1.html").arg(language);
    names << QStringLiteral("Vantorel.html");
    for (const QString &name : names) {
        const QString beside = program_folder + QLatin1Char('/') + name;
        const QString installed = program_folder + QStringLiteral("/../share/vantorel/") + name;
        if (QFileInfo::exists(beside)) return beside;
        if (QFileInfo::exists(installed)) return QDir::cleanPath(installed);
    }
    return program_folder + QStringLiteral("/Vantorel.html");
}

QString help_page_path() {
    return help_page_path(QFileInfo(QCoreApplication::applicationFilePath()).absolutePath(), installed_language());
}

CConvertDialog::CConvertDialog(std::string *pLastPos, const ConversionOptions &options, ConversionWorker &worker,
                               const OutputChoice &output, QWidget *pParent)
    : QDialog(pParent),
      m_strStatus(status_text(StatusLine(StatusLine::Kind::idle))),
      m_strProcessed(tr("%Ln files processed.", nullptr, 0)),
      m_strFailed(tr("%Ln files failed.", nullptr, 0)),
      m_strRecovered(tr("%Ln files recovered.", nullptr, 0)),
      m_strSkipped(tr("%Ln files skipped.", nullptr, 0)),
      m_strQueue(tr("%Ln files in queue.", nullptr, 0)),
      m_hIcon(vantorel_icon()),
      m_pLastPos(pLastPos),
      m_bInterlace(options.write.interlace),
      m_bDeleteSource(options.delete_source),
      m_bHistogram(options.write.histogram_chunk),
      m_bSoftwareChunk(options.write.software_chunk),
      m_bSmallest(options.write.smallest),
      m_nAnimatedGif(static_cast<int32_t>(options.animated)),
      m_bPngNames(options.png_names),
      m_bKeepDates(options.keep_times),
      m_nScale(options.scale),
      m_nPlays(options.write.plays),
      m_nExisting(options.no_clobber),
      m_nOutputPlace(output.place),
      m_strOutputFolder(output.folder),
      m_bKeepTrees(output.keep_trees),
      m_worker(worker),
      m_ui(std::make_unique<Ui::CConvertDialog>()) {
    m_ui->setupUi(this);
    m_ctlQueueCount = m_ui->queueCountText;
    m_ctlProcessedCount = m_ui->processedCountText;
    m_ctlFailedCount = m_ui->failedCountText;
    m_ctlRecoveredCount = m_ui->recoveredCountText;
    m_ctlSkippedCount = m_ui->skippedCountText;
    // The toolkit puts only controls that take the focus in the Tab order; the failure and recovered
    // counts take it while they are links, in their places after the switches and the output's choices.
    for (LinkLabel *count : {m_ctlFailedCount, m_ctlRecoveredCount}) count->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(m_ui->existingChoice, m_ctlFailedCount);
    setTabOrder(m_ctlFailedCount, m_ctlRecoveredCount);
    setTabOrder(m_ctlRecoveredCount, m_ui->stopButton);
    for (LinkLabel *count : {m_ctlFailedCount, m_ctlRecoveredCount}) count->setFocusPolicy(Qt::NoFocus);
    m_ctlStatus = m_ui->statusText;
    m_ctlProgress = m_ui->progressBar;

    // A fixed-size window with its own task-bar entry that can be minimised but not maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(m_hIcon);
    setAcceptDrops(true);
    apply_dialog_units(this, QSize(320, 254));
    DescribeControls();

    connect(m_ui->filesButton, &QPushButton::clicked, this, &CConvertDialog::OnFiles);
    connect(m_ui->aboutButton, &QPushButton::clicked, this, &CConvertDialog::OnAbout);
    connect(m_ui->helpButton, &QPushButton::clicked, this, &CConvertDialog::ShowHelpPage);
    connect(m_ui->showOutputButton, &QPushButton::clicked, this, &CConvertDialog::ShowOutput);
    connect(m_ui->stopButton, &QPushButton::clicked, this, &CConvertDialog::OnStop);
    connect(m_ui->chooseFolderButton, &QPushButton::clicked, this, &CConvertDialog::OnChooseOutputFolder);
    // The choice of a place takes effect for the next batch, and the box that belongs to it follows.
    connect(m_ui->outputPlaceChoice, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        UpdateData(true);
        ShowOutputChoice();
    });

    // "Folder": a menu of the two ways to add one, from the keyboard as from the mouse.
    auto *folder_menu = new QMenu(m_ui->folderButton);
    QAction *with_tree = folder_menu->addAction(tr("&With Its Sub-folders..."));
    QAction *alone = folder_menu->addAction(tr("&Only Its Own Files..."));
    with_tree->setToolTip(tr("The GIF files of the folder and of every folder in it"));
    alone->setToolTip(tr("The GIF files of the folder itself, not of the folders in it"));
    folder_menu->setToolTipsVisible(true);
    connect(with_tree, &QAction::triggered, this, [this] { OnAddFolder(true); });
    connect(alone, &QAction::triggered, this, [this] { OnAddFolder(false); });
    m_ui->folderButton->setMenu(folder_menu);
    connect(m_ctlFailedCount, &LinkLabel::activated, this, &CConvertDialog::OnFailedFiles);
    connect(m_ctlRecoveredCount, &LinkLabel::activated, this, &CConvertDialog::OnRecoveredFiles);
    // Ctrl+O: the "Files" button, as in every program that opens files.
    auto *open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, &CConvertDialog::OnFiles);
    // The failure reasons of the list in the user's language.
    m_worker.set_wording(&window_wording());
    for (QCheckBox *box : {m_ui->interlaceCheck, m_ui->deleteSourceCheck, m_ui->histogramCheck,
                           m_ui->softwareChunkCheck, m_ui->smallestCheck, m_ui->pngNamesCheck, m_ui->keepDatesCheck,
                           m_ui->keepTreesCheck})
        make_two_state_on_click(box);
    // What each way of writing an animated GIF gives for x.gif, on its line of the list.
    const QString kAnimatedGifTips[] = {
        tr("One PNG per image, as the GIF stores it: x.png, x.p01, x.p02, ..."),
        tr("One PNG per frame, whole, as a browser shows it: x-001.png, x-002.png, ..."),
        tr("One animated PNG that plays as the GIF does: x.png"),
        tr("The first frame alone, whole, as a browser shows it: x-001.png"),
        tr("Every frame, whole, side by side in one PNG: x-sheet.png, with each frame's place and time in "
           "x-sheet.json")};
    for (int k = 0; k < m_ui->animatedGifChoice->count(); ++k)
        m_ui->animatedGifChoice->setItemData(k, kAnimatedGifTips[k], Qt::ToolTipRole);
    const QString kPlaysTips[] = {tr("The animated PNG plays as often as the GIF's loop count says"),
                                  tr("The animated PNG plays once"), tr("The animated PNG plays for ever")};
    for (int k = 0; k < m_ui->playsChoice->count(); ++k) m_ui->playsChoice->setItemData(k, kPlaysTips[k], Qt::ToolTipRole);
    UpdateData(false);
    // The plays are the animated PNG's: the list is open while it is the way of writing.
    connect(m_ui->animatedGifChoice, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int line) {
        m_nAnimatedGif = std::max(0, line);
        ShowPlaysChoice();
        m_worker.set_switches(switches());
    });
    m_worker.set_switches(switches());
    m_worker.set_output_place(output_place());
    // The end of the session never waits for a question: neither the session manager's request to
    // save nor the platform's request to quit (which closes every window, and is dropped when one
    // refuses).
    qApp->installEventFilter(new QuitWatcher(this, [this] { OnSessionEnding(); }));
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { OnSessionEnding(); });
#endif

    m_worker.start(this);

    show();
    bring_to_front(this);
    m_ui->filesButton->setFocus();
}

void CConvertDialog::DescribeControls() {
    // The buttons say what they do; the switches' texts are short, so they get a longer word.
    const struct {
        QWidget *control;
        QString description;
    } described[] = {
        {m_ui->filesButton, tr("Choose GIF files to convert (Ctrl+O)")},
        {m_ui->folderButton, tr("Choose a folder whose GIF files are converted, with or without its sub-folders")},
        {m_ui->interlaceCheck, tr("Write interlaced (Adam7) PNG files, which a viewer can show coarse first")},
        {m_ui->deleteSourceCheck, tr("Move each GIF file to the trash once all its images are converted")},
        {m_ui->histogramCheck, tr("Write how often each palette colour is used (the hIST chunk)")},
        {m_ui->softwareChunkCheck, tr("Name Vantorel in a Software text chunk of each PNG file")},
        {m_ui->smallestCheck, tr("Search for the smallest PNG files with the same picture and chunks; "
                                 "converting takes much longer")},
        {m_ui->pngNamesCheck, tr("Name the images of a GIF x.png, x.p01.png, x.p02.png, ..., which every program "
                                 "opens as pictures, instead of x.p01, x.p02, ...")},
        {m_ui->keepDatesCheck, tr("Give each PNG file the modification time of its GIF file instead of the time "
                                  "of the conversion")},
        {m_ui->animatedGifChoice, tr("How a GIF of two or more images is written")},
        {m_ui->scaleChoice, tr("Make every pixel a square of this many pixels of its colour (for pixel art)")},
        {m_ui->playsChoice, tr("How often an animated PNG plays")},
        {m_ui->outputPlaceChoice, tr("Where the PNG files go: beside each GIF file, or into the chosen folder")},
        {m_ui->chooseFolderButton, tr("Choose the folder the PNG files go to")},
        {m_ui->keepTreesCheck, tr("In the chosen folder, a dropped folder keeps its name and its sub-folders, "
                                  "so that two folders never mix")},
        {m_ui->existingChoice, tr("Whether an existing file of an output's name is replaced, or the GIF is "
                                  "left unconverted")},
        {m_ui->stopButton, tr("Stop converting: the file in hand is finished, the files waiting are dropped")},
        {m_ui->showOutputButton, tr("Show the latest output in the file manager")},
        {m_ui->helpButton, tr("Open the help page (F1)")},
        {m_ui->aboutButton, tr("Version, credits and licence notices")},
    };
    for (const auto &control : described) {
        control.control->setToolTip(control.description);
        control.control->setAccessibleDescription(control.description);
    }
    m_ctlProgress->setAccessibleName(tr("Progress of the file in hand"));
    m_ctlStatus->setAccessibleDescription(tr("What the converter is doing"));
    m_ctlFailedCount->setLinkDescription(tr("Show the files that failed, and why"));
    m_ctlRecoveredCount->setLinkDescription(tr("Show the damaged files and what could not be read"));
}

CConvertDialog::~CConvertDialog() {
    m_worker.stop();  // returns at once after a close; stops the worker before the controls go
}

OutputChoice CConvertDialog::output_choice() const {
    OutputChoice choice;
    choice.place = m_nOutputPlace;
    choice.folder = m_strOutputFolder;
    choice.keep_trees = m_bKeepTrees;
    return choice;
}

OutputPlace CConvertDialog::output_place() const {
    OutputPlace place;
    if (m_nOutputPlace == 1) place.folder = m_strOutputFolder;
    place.keep_trees = m_bKeepTrees != 0;
    return place;
}

ConversionOptions CConvertDialog::switches() const {
    ConversionOptions options;
    options.no_clobber = m_nExisting == 1 ? 1 : 0;
    options.write.interlace = m_bInterlace;
    options.delete_source = m_bDeleteSource;
    options.write.histogram_chunk = m_bHistogram;
    options.write.software_chunk = m_bSoftwareChunk;
    options.write.smallest = m_bSmallest;
    options.animated = static_cast<AnimatedGif>(m_nAnimatedGif);
    options.png_names = m_bPngNames;
    options.keep_times = m_bKeepDates;
    options.scale = m_nScale;
    options.write.plays = m_nPlays;
    return options;
}

void CConvertDialog::UpdateData(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_bInterlace = state_of(m_ui->interlaceCheck);
        m_bDeleteSource = state_of(m_ui->deleteSourceCheck);
        m_bHistogram = state_of(m_ui->histogramCheck);
        m_bSoftwareChunk = state_of(m_ui->softwareChunkCheck);
        m_bSmallest = state_of(m_ui->smallestCheck);
        m_nAnimatedGif = std::max(0, m_ui->animatedGifChoice->currentIndex());
        m_bPngNames = state_of(m_ui->pngNamesCheck);
        m_bKeepDates = state_of(m_ui->keepDatesCheck);
        m_nScale = m_ui->scaleChoice->value();
        m_nPlays = plays_of_line(m_ui->playsChoice, m_ui->playsChoice->currentIndex());
        m_nExisting = std::max(0, m_ui->existingChoice->currentIndex());
        m_nOutputPlace = m_ui->outputPlaceChoice->currentIndex() == 1 ? 1 : 0;
        m_bKeepTrees = state_of(m_ui->keepTreesCheck);
        // The worker starts its next batch with what the window took last.
        m_worker.set_switches(switches());
        m_worker.set_output_place(output_place());
        return;
    }
    m_ctlStatus->setText(m_strStatus);
    show_state(m_ui->interlaceCheck, m_bInterlace);
    show_state(m_ui->deleteSourceCheck, m_bDeleteSource);
    show_state(m_ui->histogramCheck, m_bHistogram);
    m_ctlProcessedCount->setText(m_strProcessed);
    m_ctlFailedCount->setText(m_strFailed);
    m_ctlFailedCount->setLink(m_nFailed > 0);
    m_ctlRecoveredCount->setText(m_strRecovered);
    m_ctlRecoveredCount->setLink(m_nRecovered > 0);
    m_ctlQueueCount->setText(m_strQueue);
    m_ui->batchCountText->setText(m_strBatch);
    m_ui->timeLeftText->setText(m_strTimeLeft);
    m_ui->showOutputButton->setEnabled(!m_strLatestOutput.empty());
    m_ui->diskFreeText->setText(m_strDiskFree);
    m_ui->memoryFreeText->setText(m_strMemoryFree);
    show_state(m_ui->softwareChunkCheck, m_bSoftwareChunk);
    show_state(m_ui->smallestCheck, m_bSmallest);
    show_choice(m_ui->animatedGifChoice, m_nAnimatedGif);
    show_state(m_ui->pngNamesCheck, m_bPngNames);
    show_state(m_ui->keepDatesCheck, m_bKeepDates);
    if (m_nScale < 1 || m_nScale > kMaxScale) m_nScale = 1;
    if (m_ui->scaleChoice->value() != m_nScale) m_ui->scaleChoice->setValue(m_nScale);
    ShowPlaysChoice();
    show_choice(m_ui->existingChoice, m_nExisting);
    show_state(m_ui->keepTreesCheck, m_bKeepTrees);
    ShowOutputChoice();
    m_ctlSkippedCount->setText(m_strSkipped);
    const bool stoppable = m_worker.queue_count() > 0 || m_worker.arrivals_pending() || FetchesPending() > 0;
    if (m_ui->stopButton->isEnabled() != stoppable) m_ui->stopButton->setEnabled(stoppable);
}

void CConvertDialog::ShowPlaysChoice() {
    QComboBox *list = m_ui->playsChoice;
    if (m_nPlays < -1) m_nPlays = -1;
    // Plays other than once or for ever (a profile can hold any number, as the headless tool's --loop
    // takes one) have a line of their own after the three, which stays to be chosen again.
    if (m_nPlays > 1) {
        if (list->count() == 3) list->addItem(QString(), m_nPlays);
        if (list->itemData(3).toInt() != m_nPlays || list->itemText(3).isEmpty()) {
            list->setItemText(3, tr("%Ln times", nullptr, m_nPlays));
            list->setItemData(3, m_nPlays);
        }
    }
    const int line = m_nPlays == -1 ? 0 : m_nPlays == 1 ? 1 : m_nPlays == 0 ? 2 : 3;
    if (list->currentIndex() != line) list->setCurrentIndex(line);
    const bool open = m_nAnimatedGif == int32_t(AnimatedGif::animated_png);
    if (list->isEnabled() != open) list->setEnabled(open);
    if (m_ui->playsLabel->isEnabled() != open) m_ui->playsLabel->setEnabled(open);
}

void CConvertDialog::ShowOutputChoice() {
    QComboBox *list = m_ui->outputPlaceChoice;
    if (m_strOutputFolder.empty() || (m_nOutputPlace != 0 && m_nOutputPlace != 1)) m_nOutputPlace = 0;
    const QString folder = QDir::toNativeSeparators(QFile::decodeName(m_strOutputFolder.c_str()));
    // The folder's line: its whole path as its tooltip, on the line itself shortened in the middle.
    if (m_strOutputFolder.empty()) {
        if (list->count() > 1) list->removeItem(1);
    } else if (list->count() < 2 || list->itemData(1).toString() != folder) {
        const int room = list->width() - 2 * list->iconSize().width() - 8;
        const QString shown = list->fontMetrics().elidedText(folder, Qt::ElideMiddle, qMax(room, 40));
        if (list->count() < 2)
            list->addItem(shown, folder);
        else {
            list->setItemText(1, shown);
            list->setItemData(1, folder);
        }
        list->setItemData(1, folder, Qt::ToolTipRole);
    }
    show_choice(list, m_nOutputPlace);
    const bool into_folder = m_nOutputPlace == 1;
    if (m_ui->keepTreesCheck->isEnabled() != into_folder) m_ui->keepTreesCheck->setEnabled(into_folder);
}

void CConvertDialog::OnClose() {
    if (m_bClosed || m_bClosing) return;
    m_bClosing = true;
    UpdateData(true);
    // Off the screen at once, the question too, whatever the file in hand: the UI thread goes back to
    // the event loop, which hands the hiding to the display, while the worker finishes that file.
    if (m_pCloseQuestion) m_pCloseQuestion->hide();
    hide();
    AbortFetches();
    m_worker.stop_arrivals();
    m_worker.request_stop();
    if (!m_worker.stop_requested()) FinishClose();  // no worker ran: nothing to wait for
}

void CConvertDialog::worker_stopping() {
    QMetaObject::invokeMethod(this, [this] { FinishClose(); }, Qt::QueuedConnection);
}

void CConvertDialog::FinishClose() {
    if (m_bClosed || !m_bClosing) return;
    m_worker.stop();  // acknowledged already: joins the thread
    m_bClosed = true;
}

int CConvertDialog::WorkWaiting() const { return m_worker.files_waiting() + FetchesPending(); }

void CConvertDialog::OnCloseRequested() {
    if (m_bClosed || m_bClosing) return;
    const int waiting = WorkWaiting();
    if (m_bSessionEnding || (waiting == 0 && !m_worker.arrivals_pending())) {
        CloseNow();
        return;
    }
    if (isMinimized()) showNormal();  // the question comes with its window
    if (m_pCloseQuestion) {
        bring_to_front(m_pCloseQuestion);
        return;
    }
    auto *question = new QMessageBox(QMessageBox::Question, windowTitle(),
                                      m_worker.walk_pending()
                                          ? tr("%Ln files are still waiting, and a folder is still being searched "
                                               "for more.",
                                               nullptr, waiting)
                                          : tr("%Ln files are still waiting.", nullptr, waiting),
                                      QMessageBox::NoButton, this);
    question->setInformativeText(
        tr("Stop converting and close the window? The file being converted is finished first; the files waiting "
           "are not converted."));
    question->setObjectName(QStringLiteral("closeQuestion"));
    QPushButton *keep = question->addButton(tr("&Keep Converting"), QMessageBox::RejectRole);
    QPushButton *stop = question->addButton(tr("&Stop and Close"), QMessageBox::DestructiveRole);
    question->setDefaultButton(keep);
    question->setEscapeButton(keep);
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    m_pCloseQuestion = question;
    // Answered later, in the event loop: the worker and the window go on while the question is open.
    connect(question, &QMessageBox::finished, this, [this, question, stop] {
        const bool stopping = question->clickedButton() == stop && !m_bClosed;
        m_pCloseQuestion = nullptr;
        if (stopping) CloseNow();
    });
    question->open();
}

bool CConvertDialog::IsAskingToClose() const { return !m_pCloseQuestion.isNull(); }

void CConvertDialog::CloseNow() {
    m_bClosingNow = true;
    close();
    m_bClosingNow = false;
}

void CConvertDialog::OnSessionEnding() {
    m_bSessionEnding = true;
    if (m_pCloseQuestion) m_pCloseQuestion->reject();  // as "keep": the session decides what ends
}

void CConvertDialog::QueuePaths(const std::vector<std::string> &paths) {
    UpdateData(true);
    m_worker.queue_arrival(paths);
}

void CConvertDialog::NoteSourceFolder(const std::string &path) {
    QFileInfo info(QFile::decodeName(path.c_str()));
    m_strSourceFolder = QFile::encodeName(info.isDir() ? info.absoluteFilePath() : info.absolutePath()).toStdString();
}

void CConvertDialog::OnAddFolder(bool bSubFolders) {
    QPointer<CConvertDialog> self(this);
    QPointer<QFileDialog> dialog = new QFileDialog(
        this, bSubFolders ? tr("Add a Folder and Its Sub-folders") : tr("Add the GIF Files of a Folder"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    if (!m_strSourceFolder.empty())
        dialog->setDirectory(QFile::decodeName(m_strSourceFolder.c_str()));
    else if (!m_pLastPos->empty())
        dialog->setDirectory(QFileInfo(QFile::decodeName(m_pLastPos->c_str())).absolutePath());
    const int result = dialog->exec();
    if (!self || !dialog) return;  // the application may have ended this window meanwhile
    const QStringList chosen = dialog->selectedFiles();
    delete dialog;
    if (result != QDialog::Accepted || chosen.isEmpty()) return;
    const std::string folder = QFile::encodeName(chosen.front()).toStdString();
    NoteSourceFolder(folder);
    UpdateData(true);
    m_worker.queue_paths({{folder, bSubFolders, nullptr}});
    update();
}

void CConvertDialog::OnChooseOutputFolder() {
    QPointer<CConvertDialog> self(this);
    QPointer<QFileDialog> dialog = new QFileDialog(this, tr("Choose the Output Folder"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    if (!m_strOutputFolder.empty()) dialog->setDirectory(QFile::decodeName(m_strOutputFolder.c_str()));
    const int result = dialog->exec();
    if (!self || !dialog) return;
    const QStringList chosen = dialog->selectedFiles();
    delete dialog;
    if (result != QDialog::Accepted || chosen.isEmpty()) return;
    UpdateData(true);
    m_strOutputFolder = QFile::encodeName(QDir::cleanPath(chosen.front())).toStdString();
    m_nOutputPlace = 1;
    ShowOutputChoice();
    UpdateData(true);  // the worker's next batch goes there
}

void CConvertDialog::OnStop() {
    const int fetches = AbortFetches();
    const int dropped = m_worker.drop_waiting() + fetches;
    m_strStopNote = stopped_text(dropped);
    m_nStopBatch = m_worker.batch_progress().number;
    m_strStatus = m_strStopNote;
    m_ctlStatus->setText(m_strStatus);
    update();
}

int CConvertDialog::FetchesPending() const { return m_pFetcher != nullptr ? m_pFetcher->Pending() : 0; }

void CConvertDialog::SetFetchLimits(qint64 max_bytes, int time_limit_ms) { Fetcher().SetLimits(max_bytes, time_limit_ms); }

UrlFetcher &CConvertDialog::Fetcher() {
    if (m_pFetcher == nullptr) {
        m_pFetcher = new UrlFetcher(this);
        connect(m_pFetcher, &UrlFetcher::Fetched, this, &CConvertDialog::QueueFetched);
        connect(m_pFetcher, &UrlFetcher::Failed, this, &CConvertDialog::QueueFetchFailure);
    }
    return *m_pFetcher;
}

void CConvertDialog::OnDroppedUrls(const QList<QUrl> &urls) {
    UpdateData(true);
    std::vector<ArrivingPath> arrival;
    QStringList fetching;
    for (const QUrl &url : urls) {
        // A local file by the bytes of its URI's escapes (a name that is not UTF-8 survives).
        std::string path;
        if (local_path_from_uri(url.toString(QUrl::FullyEncoded).toStdString(), path)) {
            arrival.push_back({path, true, nullptr});
            continue;
        }
        const QString shown_url = url.toDisplayString(QUrl::RemoveUserInfo);
        if (!UrlFetcher::Fetches(url)) {
            const char *why = QT_TR_NOOP("not a local file");
            arrival.push_back({shown_url.toStdString(), true,
                               std::make_shared<ArrivalFailure>(ArrivalFailure{why, tr(why).toStdString()})});
            continue;
        }
        // Into the output folder, else where the desktop keeps downloads; the outputs go as for any file.
        QString folder = QFile::decodeName(m_strOutputFolder.c_str());
        if (m_nOutputPlace != 1 || folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        m_worker.arrival_began();
        Fetcher().Fetch(url, folder);
        fetching << shown_url;
    }
    if (!arrival.empty()) {
        if (arrival.front().failure == nullptr) NoteSourceFolder(arrival.front().path);
        m_worker.queue_paths(arrival);
    }
    if (!fetching.isEmpty()) {
        m_strStatus = fetching_text(fetching);
        m_ctlStatus->setText(m_strStatus);
    }
    update();
}

void CConvertDialog::QueueFetched(const QUrl &url, const QString &path) {
    m_strStatus = fetched_text(url, path);
    m_ctlStatus->setText(m_strStatus);
    UpdateData(true);
    m_worker.queue_paths({{QFile::encodeName(path).toStdString(), true, nullptr}});
    m_worker.arrival_ended();
    update();
}

void CConvertDialog::QueueFetchFailure(const QUrl &url, const QString &english, const QString &shown) {
    UpdateData(true);
    m_worker.queue_paths({{url.toDisplayString(QUrl::RemoveUserInfo).toStdString(), true,
                           std::make_shared<ArrivalFailure>(ArrivalFailure{english.toStdString(), shown.toStdString()})}});
    m_worker.arrival_ended();
    update();
}

int CConvertDialog::AbortFetches() {
    const int ended = m_pFetcher != nullptr ? m_pFetcher->AbortAll() : 0;
    for (int k = 0; k < ended; ++k) m_worker.arrival_ended();
    return ended;
}

void CConvertDialog::OnFiles() {
    QPointer<CConvertDialog> self(this);
    // The desktop's own chooser where the platform theme provides one (GTK, the desktop portal), Qt's
    // widget dialog otherwise. The desktop's chooser takes no title of its own: it is given here.
    QPointer<QFileDialog> dialog = new QFileDialog(this, tr("Open"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters({tr("GIF Files (*.gif *.GIF *.Gif)"), tr("All Files (*)")});
    dialog->setDefaultSuffix(QStringLiteral("gif"));
    if (!m_pLastPos->empty()) {
        QString last = QFile::decodeName(m_pLastPos->c_str());
        dialog->setDirectory(QFileInfo(last).absolutePath());
        dialog->selectFile(last);
    }
    int result = dialog->exec();
    // The application may have ended this window while the file dialog ran.
    if (!self || !dialog) return;
    QStringList chosen = dialog->selectedFiles();
    delete dialog;
    if (result != QDialog::Accepted) return;

    std::vector<std::string> paths;
    for (const QString &file : chosen) {
        paths.push_back(QFile::encodeName(file).toStdString());
        *m_pLastPos = paths.back();
    }
    if (!paths.empty()) NoteSourceFolder(paths.back());
    QueuePaths(paths);
}

void CConvertDialog::OnAbout() {
    // Modeless, so this window goes on working and the About box never outlives a handler of it.
    auto *about = new CAboutDlg;
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->show();
    bring_to_front(about);  // the keys go to it, also when it was opened from the keyboard
}

void CConvertDialog::ShowHelpPage() { open_help_page(this, help_page_path()); }

void CConvertDialog::OnFailedFiles() { ShowFileList(m_worker.failures(), false); }

void CConvertDialog::OnRecoveredFiles() { ShowFileList(m_worker.recovered(), true); }

void CConvertDialog::ShowFileList(const BatchFailures &files, bool bRecovered) {
    if (files.count == 0) return;
    QString text;
    for (const FailedFile &file : files.kept)
        text += QString::fromLocal8Bit(file.path) + QStringLiteral(": ") + QString::fromUtf8(file.reason) +
                QLatin1Char('\n');
    const int32_t left_out = files.count - int32_t(files.kept.size());
    if (left_out > 0)
        text += (bRecovered ? tr("... and %Ln more (a batch keeps the first %1 recovered files with their reasons)",
                                 nullptr, left_out)
                            : tr("... and %Ln more (a batch keeps the first %1 failed files with their reasons)",
                                 nullptr, left_out))
                    .arg(QLocale().toString(BatchFailures::kKept)) +
                QLatin1Char('\n');

    // One list at a time, always the latest; the window stays usable while it is open.
    if (m_pFailureList) m_pFailureList->close();
    auto *list = new CTextViewDlg(text, bRecovered ? tr("Recovered Files") : tr("Files That Failed"), this);
    list->setWindowModality(Qt::NonModal);
    list->setAttribute(Qt::WA_DeleteOnClose);
    m_pFailureList = list;
    list->show();
    bring_to_front(list);
}

void CConvertDialog::ShowOutput() {
    if (m_strLatestOutput.empty()) return;
    std::string path = m_strLatestOutput;
    // The converter names an output after its source as given: relative to this process's folder.
    if (path[0] != '/') path = QFile::encodeName(QDir::currentPath()).toStdString() + "/" + path;
    show_in_file_manager(path, this);
}

void CConvertDialog::batch_ended(const BatchProgress &batch) {
    QMetaObject::invokeMethod(this, [this, batch] { OnBatchEnded(batch); }, Qt::QueuedConnection);
}

void CConvertDialog::OnBatchEnded(const BatchProgress &batch) {
    update();  // the counts of the ended batch
    if (m_notifications == Notifications::off || m_bClosed) return;
    if (isActiveWindow() && !isMinimized()) return;  // the user sees it end
    // The counts of the window: converted whole, recovered (damaged, what could be read written),
    // skipped, failed.
    const int32_t converted = batch.done - batch.failed - batch.recovered - batch.skipped;
    QString body = tr("%Ln files converted.", nullptr, converted);
    if (batch.recovered > 0) body += QLatin1Char('\n') + tr("%Ln files recovered.", nullptr, batch.recovered);
    if (batch.skipped > 0) body += QLatin1Char('\n') + tr("%Ln files skipped.", nullptr, batch.skipped);
    if (batch.failed > 0) body += QLatin1Char('\n') + tr("%Ln files failed.", nullptr, batch.failed);
    QString action;
    // A command-line run ends with a batch without failures; failed or recovered files keep the window.
    if (m_notifications == Notifications::with_action || batch.failed > 0 || batch.recovered > 0)
        action = batch.failed > 0      ? tr("Show Failed Files")
                 : batch.recovered > 0 ? tr("Show Recovered Files")
                                       : tr("Show Window");
    if (m_pNotifier == nullptr) {
        m_pNotifier = new DesktopNotifier(this);
        connect(m_pNotifier, &DesktopNotifier::actionInvoked, this, &CConvertDialog::OnNotificationAction);
    }
    m_pNotifier->Notify(batch.failed > 0 ? tr("Conversion finished, with failures") : tr("Conversion finished"), body,
                        action);
}

void CConvertDialog::OnNotificationAction() {
    if (m_bClosed || m_bClosing) return;
    if (isMinimized()) showNormal();
    show();
    bring_to_front(this);
    if (m_worker.files_failed() > 0)
        OnFailedFiles();
    else if (m_worker.files_recovered() > 0)
        OnRecoveredFiles();
}

void CConvertDialog::request_repaint() {
    // One wake-up at a time: reports that come while one is on its way are shown by it.
    if (m_bWakeUpPending.exchange(true)) return;
    QMetaObject::invokeMethod(this, [this] { OnWorkerReport(); }, Qt::QueuedConnection);
}

void CConvertDialog::OnWorkerReport() {
    const qint64 wait = m_lastShown.isValid() ? kRefreshIntervalMs - m_lastShown.elapsed() : 0;
    if (wait > 0) {
        m_refreshTimer.start(int(wait), this);
        return;
    }
    ShowWorkerState();
}

void CConvertDialog::timerEvent(QTimerEvent *event) {
    if (event->timerId() == m_batchTimer.timerId()) {
        update();
        return;
    }
    if (event->timerId() != m_refreshTimer.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    m_refreshTimer.stop();
    ShowWorkerState();
}

void CConvertDialog::ShowWorkerState() {
    // Reports from here on need a wake-up of their own; what they stored before is read below.
    m_bWakeUpPending.store(false);
    m_lastShown.start();
    // Out of range shows at the nearer end (a plain setValue would ignore it).
    m_ctlProgress->setValue(qBound(m_ctlProgress->minimum(), m_nProgress.load(), m_ctlProgress->maximum()));
    update();  // the paint takes the text from the mailbox and the counts
}

void CConvertDialog::set_progress_range(int low, int high) {
    QMetaObject::invokeMethod(this, [this, low, high] { m_ctlProgress->setRange(low, high); }, Qt::QueuedConnection);
}

void CConvertDialog::set_progress_position(int percent) {
    m_nProgress.store(percent);
    request_repaint();
}

void CConvertDialog::accept() {}

void CConvertDialog::reject() { OnCloseRequested(); }

void CConvertDialog::closeEvent(QCloseEvent *event) {
    // A close the user asks for (the title bar's button, the window manager) asks first when work is
    // waiting; the program's own close, and one at the end of the session, close.
    if (!m_bClosingNow && !m_bClosed && !m_bClosing && !m_bSessionEnding &&
        (WorkWaiting() > 0 || m_worker.arrivals_pending())) {
        event->ignore();
        OnCloseRequested();
        return;
    }
    if (m_pCloseQuestion) m_pCloseQuestion->close();
    OnClose();
    event->accept();
}

void CConvertDialog::paintEvent(QPaintEvent *event) {
    if (isMinimized()) {
        QPainter painter(this);
        QRect square(0, 0, 32, 32);
        square.moveCenter(rect().center());
        m_hIcon.paint(&painter, square);
        return;
    }
    // A text that the refresh changed repaints the window beneath its label. That paint needs no new
    // refresh: one would chase a free-memory figure that changes from paint to paint.
    QRegion texts;
    for (QWidget *text : {static_cast<QWidget *>(m_ctlQueueCount), static_cast<QWidget *>(m_ctlProcessedCount),
                          static_cast<QWidget *>(m_ctlFailedCount), static_cast<QWidget *>(m_ctlRecoveredCount),
                          static_cast<QWidget *>(m_ctlSkippedCount),
                          static_cast<QWidget *>(m_ctlStatus),
                          static_cast<QWidget *>(m_ui->batchCountText), static_cast<QWidget *>(m_ui->timeLeftText),
                          static_cast<QWidget *>(m_ui->diskFreeText), static_cast<QWidget *>(m_ui->memoryFreeText)})
        texts += text->geometry();
    if (!event->region().subtracted(texts).isEmpty()) RefreshDisplay();
    QDialog::paintEvent(event);
}

void CConvertDialog::RefreshDisplay() {
    UpdateData(true);
    m_strMemoryFree = memory_free_text();
    m_strDiskFree = disk_free_text(DiskFolder());
    m_strQueue = tr("%Ln files in queue.", nullptr, m_worker.queue_count());
    m_strProcessed = tr("%Ln files processed.", nullptr, m_worker.files_processed());
    m_nFailed = m_worker.files_failed();
    m_strFailed = tr("%Ln files failed.", nullptr, m_nFailed);
    m_nRecovered = m_worker.files_recovered();
    m_strRecovered = tr("%Ln files recovered.", nullptr, m_nRecovered);
    const BatchProgress batch = m_worker.batch_progress();
    m_strSkipped = tr("%Ln files skipped.", nullptr, batch.skipped);
    m_strBatch = batch_text(batch);
    const QFontMetrics metrics = m_ui->timeLeftText->fontMetrics();
    m_strTimeLeft = time_left_text(batch, &metrics, m_ui->timeLeftText->width());
    if (batch.running && !m_batchTimer.isActive())
        m_batchTimer.start(kBatchTickMs, this);
    else if (!batch.running)
        m_batchTimer.stop();
    m_strLatestOutput = m_worker.latest_output();
    StatusLine line;
    if (m_worker.take_status(line)) {
        const QString shown = status_text(line);
        if (!shown.isEmpty()) m_strStatus = shown;
        // After "Stop", the stopped batch ends on what was stopped, not on "Idle.".
        if (batch.number != m_nStopBatch) m_strStopNote.clear();
        if (line.kind == StatusLine::Kind::idle && !m_strStopNote.isEmpty()) m_strStatus = m_strStopNote;
    }
    UpdateData(false);
}

QString CConvertDialog::DiskFolder() const {
    // Where the outputs go: the chosen folder, else beside the file in hand, else where the output
    // last written went, else the folder last picked or dropped, else the current one.
    auto folder_of = [](const std::string &path) {
        const QString name = QFile::decodeName(path.c_str());
        return QFileInfo(name).absolutePath();
    };
    if (m_nOutputPlace == 1 && !m_strOutputFolder.empty()) return QFile::decodeName(m_strOutputFolder.c_str());
    const std::string in_hand = m_worker.file_in_hand();
    if (!in_hand.empty()) return folder_of(in_hand);
    if (!m_strLatestOutput.empty()) return folder_of(m_strLatestOutput);
    if (!m_strSourceFolder.empty()) return QFile::decodeName(m_strSourceFolder.c_str());
    return QDir::currentPath();
}

void CConvertDialog::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        OnCloseRequested();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break;
    case Qt::Key_F1:
        ShowHelpPage();
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CConvertDialog::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CConvertDialog::dropEvent(QDropEvent *event) {
    OnDroppedUrls(event->mimeData()->urls());
    event->acceptProposedAction();
}

void CConvertDialog::changeEvent(QEvent *event) {
    // Texts that waited while the window was minimised catch up once it is restored.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) update();
    QDialog::changeEvent(event);
}

void CConvertDialog::contextMenuEvent(QContextMenuEvent *event) {
    // The desktop's window menu cannot take items, so the About item lives in the window's own menu.
    const char *text = load_string(IDS_ABOUTBOX);
    if (*text == '\0') return;
    QPointer<CConvertDialog> self(this);
    QMenu menu;
    QAction *about = menu.addAction(QCoreApplication::translate("StringTable", text));
    if (menu.exec(event->globalPos()) == about && self) OnAbout();
}

bool CConvertDialog::event(QEvent *event) {
    if (event->type() == QEvent::WhatsThis) {
        ShowHelpPage();
        return true;
    }
    return QDialog::event(event);
}
