// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gui/optionsdlg.h"

#include "document/paperformat.h"
#include "platform/folders.h"
#include "platform/gui/named.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/shell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Marks a row without a key in the second column of the hotkey tree; Hotkeys() turns it back into
// an empty string, and AssignHotkey and FillHotkeyMenu let any number of rows share it.
const QString TOptionsDlg::NoHotkey = QStringLiteral("---");

namespace {
// One message per page, in the order of TPage; Translate reads entry i for the text of tree item
// i, so the array must grow and shrink with the enum.
constexpr int PageMessages[TOptionsDlg::pgCount] = {5300, 5410, 5327, 5330, 5370, 5430, 5390, 5400};
// Line separator inside the message texts, also used by ScalingChosen to join two messages into
// one question.
const QChar CR = u'\r';

// A label that wraps, for the longer notes on the folder, library and autosave pages.
QLabel* WrappedLabel(const char* name) {
    auto* l = Named(new QLabel, name);
    l->setWordWrap(true);
    return l;
}

// A small "..." button placed next to a line edit to open a file or folder picker.
QToolButton* PickerButton(const char* name) {
    auto* b = Named(new QToolButton, name);
    b->setText(QStringLiteral("..."));
    return b;
}

// The message texts use CR between lines; labels want LF.
QString LabelText(const QString& text) {
    // The copy keeps the message text itself unchanged; each CR becomes LF, so "a\rb" shows as two
    // lines.
    return QString(text).replace(CR, u'\n');
}

// Check boxes do not wrap their text; long captions are broken at blanks.
QString Wrapped(const QString& text, int width = 72) {
    QString out;
    int line = 0;
    // A word longer than width is never split; it sits alone on its line. Runs of blanks give
    // empty words, which still count one blank each.
    for (const QString& word : text.split(u' ')) {
        // The first word of a line (line == 0) never breaks, so the text never starts with a line
        // break.
        if (line > 0 && line + 1 + word.size() > width) {
            out += u'\n';
            line = 0;
        } else if (line > 0) {
            out += u' ';
            ++line;
        }
        out += word;
        line += int(word.size());
    }
    return out;
}

// The keys a tool can have: none, A..Z, "-", 0..9.
QStringList HotkeyChoices() {
    // 38 entries in menu order: the no-key marker, 26 letters, "-" and ten digits. FillHotkeyMenu
    // builds its menu from this list, and eventFilter accepts the same characters.
    QStringList keys{TOptionsDlg::NoHotkey};
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.append(QString(QChar(c)));
    keys.append(QStringLiteral("-"));
    for (char c = '0'; c <= '9'; ++c)
        keys.append(QString(QChar(c)));
    return keys;
}
} // namespace

// The page tree and the page stack are filled in the same order, so tree item i and stack page i
// always belong together.
TOptionsDlg::TOptionsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OptionsDlg"));
    setModal(true);

    // Tree items are created without text; Translate fills them from PageMessages.
    PageTree = Named(new QTreeWidget, "PageTree");
    PageTree->setHeaderHidden(true);
    PageTree->setRootIsDecorated(false);
    PageTree->setFixedWidth(170);
    for (int i = 0; i < pgCount; ++i)
        PageTree->addTopLevelItem(new QTreeWidgetItem);
    PageStack = Named(new QStackedWidget, "PageStack");
    // Must run before Translate, which sets the texts of the widgets created here.
    BuildPages();

    OkButton = Named(new QPushButton, "OkButton");
    OkButton->setDefault(true);
    CancelButton = Named(new QPushButton, "CancelButton");
    HelpButton = Named(new QPushButton, "HelpButton");
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Asks for help on whichever page the stack shows when the button is clicked.
    connect(HelpButton, &QPushButton::clicked, this, [this] { Q_EMIT HelpRequested(CurrentPage()); });

    auto* body = new QHBoxLayout;
    body->addWidget(PageTree);
    body->addWidget(PageStack, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpButton);
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* root = new QVBoxLayout(this);
    root->addLayout(body, 1);
    root->addLayout(buttons);

    // Clicking a page in the tree turns the stack to the page with the same index; a null item, as
    // during clearing, is ignored.
    connect(PageTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) PageStack->setCurrentIndex(PageTree->indexOfTopLevelItem(item));
    });
    // Translate runs once here and again whenever the language changes; all texts come from it,
    // none from BuildPages.
    Translate();
    ShowPage(0);
    resize(780, 480);
}

// The widgets, layouts and button groups are parented to the dialog, so Qt deletes them with it.
TOptionsDlg::~TOptionsDlg() = default;

// Builds the eight pages in TPage order, each adding its page to PageStack last. Page order must
// match PageMessages and the tree items. Slots are connected here; the texts are set later by
// Translate.
void TOptionsDlg::BuildPages() {
    // Page 0
    {
        auto* page = Named(new QWidget, "GeneralPage");
        auto* l = new QVBoxLayout(page);
        SheetPageNumberCheck = Named(new QCheckBox, "SheetPageNumberCheck");
        ComponentPageNumberCheck = Named(new QCheckBox, "ComponentPageNumberCheck");
        PageNumberPrefixLabel = Named(new QLabel, "PageNumberPrefixLabel");
        PageNumberPrefixEdit = Named(new QLineEdit, "PageNumberPrefixEdit");
        CompressBitmapsCheck = Named(new QCheckBox, "CompressBitmapsCheck");
        FileInfoCheck = Named(new QCheckBox, "FileInfoCheck");
        OldDialogsCheck = Named(new QCheckBox, "OldDialogsCheck");
        MoveLabelsWithAltCheck = Named(new QCheckBox, "MoveLabelsWithAltCheck");
        auto* prefix = new QHBoxLayout;
        prefix->addSpacing(24);
        prefix->addWidget(PageNumberPrefixLabel);
        prefix->addWidget(PageNumberPrefixEdit, 1);
        l->addWidget(SheetPageNumberCheck);
        l->addWidget(ComponentPageNumberCheck);
        l->addLayout(prefix);
        l->addSpacing(8);
        l->addWidget(CompressBitmapsCheck);
        l->addWidget(FileInfoCheck);
        l->addWidget(OldDialogsCheck);
        l->addWidget(MoveLabelsWithAltCheck);
        l->addStretch(1);
        // The prefix edit and its label follow this check box through UpdateEnabled.
        connect(ComponentPageNumberCheck, &QCheckBox::toggled, this, &TOptionsDlg::UpdateEnabled);
        PageStack->addWidget(page);
    }
    // Page 1
    {
        auto* page = Named(new QWidget, "DisplayPage");
        auto* l = new QVBoxLayout(page);
        ScalingLabel = Named(new QLabel, "ScalingLabel");
        ScalingCombo = Named(new QComboBox, "ScalingCombo");
        // Six entries: automatic at index 0, a second message entry at index 1, then percentages
        // for ScalingPPI[1..4]. Index i > 0 stands for ScalingPPI[i - 1], which SetScaling and
        // ScalingChoicePPI rely on.
        for (int i = 0; i < 6; ++i)
            ScalingCombo->addItem(QString());
        BitmapScalingCheck = Named(new QCheckBox, "BitmapScalingCheck");
        WhiteBackgroundCheck = Named(new QCheckBox, "WhiteBackgroundCheck");
        SmoothRadio = Named(new QRadioButton, "SmoothRadio");
        PixelExactRadio = Named(new QRadioButton, "PixelExactRadio");
        TextAntiAliasingCheck = Named(new QCheckBox, "TextAntiAliasingCheck");
        SnappedPointsCheck = Named(new QCheckBox, "SnappedPointsCheck");
        // The group makes the two renderer radios mutually exclusive.
        m_renderer = new QButtonGroup(this);
        m_renderer->addButton(SmoothRadio);
        m_renderer->addButton(PixelExactRadio);
        auto* scaling = new QHBoxLayout;
        scaling->addWidget(ScalingLabel);
        scaling->addWidget(ScalingCombo, 1);
        l->addLayout(scaling);
        l->addWidget(BitmapScalingCheck);
        l->addSpacing(8);
        l->addWidget(WhiteBackgroundCheck);
        l->addSpacing(8);
        l->addWidget(SmoothRadio);
        auto* points = new QHBoxLayout;
        points->addSpacing(24);
        points->addWidget(SnappedPointsCheck);
        l->addLayout(points);
        l->addWidget(PixelExactRadio);
        auto* smooth = new QHBoxLayout;
        smooth->addSpacing(24);
        smooth->addWidget(TextAntiAliasingCheck);
        l->addLayout(smooth);
        l->addStretch(1);
        // activated fires only on a user choice, not on setCurrentIndex, so SetScaling never
        // prompts.
        connect(ScalingCombo, &QComboBox::activated, this, &TOptionsDlg::ScalingChosen);
        // clicked, not toggled, so SetAntialiased filling the radios shows no message.
        connect(SmoothRadio, &QRadioButton::clicked, this, &TOptionsDlg::RendererChosen);
        connect(PixelExactRadio, &QRadioButton::clicked, this, &TOptionsDlg::RendererChosen);
        // Informs the user only when the new state differs from CurrentBitmapScaling; unticking
        // and ticking again shows nothing the second time.
        connect(BitmapScalingCheck, &QCheckBox::clicked, this, [this](bool on) {
            if (on != CurrentBitmapScaling) Prompts().Information(GetMessage(5315));
        });
        PageStack->addWidget(page);
    }
    // Page 2
    {
        auto* page = Named(new QWidget, "FoldersPage");
        auto* l = new QVBoxLayout(page);
        WorkingFoldersLabel = Named(new QLabel, "WorkingFoldersLabel");
        auto* grid = new QGridLayout;
        // Builds one label/edit/picker row at grid row r and stores the widgets in the given
        // members.
        auto row = [&](int r, QLabel*& label, const char* ln, QLineEdit*& edit, const char* en,
                       QToolButton*& button, const char* bn) {
            label = Named(new QLabel, ln);
            edit = Named(new QLineEdit, en);
            button = PickerButton(bn);
            grid->addWidget(label, r, 0);
            grid->addWidget(edit, r, 1);
            grid->addWidget(button, r, 2);
            // Copies the pointer just assigned, so each row's button opens the picker for its own
            // edit.
            QLineEdit* target = edit;
            connect(button, &QToolButton::clicked, this, [this, target] { PickFolder(target); });
        };
        row(0, DocumentFolderLabel, "DocumentFolderLabel", DocumentFolderEdit, "DocumentFolderEdit", DocumentFolderButton, "DocumentFolderButton");
        row(1, ExportFolderLabel, "ExportFolderLabel", ExportFolderEdit, "ExportFolderEdit", ExportFolderButton,
            "ExportFolderButton");
        row(2, FormSheetFolderLabel, "FormSheetFolderLabel", FormSheetFolderEdit, "FormSheetFolderEdit",
            FormSheetFolderButton, "FormSheetFolderButton");
        FoldersNoteLabel = WrappedLabel("FoldersNoteLabel");
        // The note spans the edit and button columns under the form-sheet row; row 4 stays empty
        // as a 12-pixel gap before the template row.
        grid->addWidget(FoldersNoteLabel, 3, 1, 1, 2);
        grid->setRowMinimumHeight(4, 12);
        row(5, TemplateFolderLabel, "TemplateFolderLabel", TemplateFolderEdit, "TemplateFolderEdit", TemplateFolderButton,
            "TemplateFolderButton");
        DefaultFoldersButton = Named(new QPushButton, "DefaultFoldersButton");
        connect(DefaultFoldersButton, &QPushButton::clicked, this, &TOptionsDlg::SetDefaultFolders);
        l->addWidget(WorkingFoldersLabel);
        l->addLayout(grid);
        auto* defaults = new QHBoxLayout;
        defaults->addStretch(1);
        defaults->addWidget(DefaultFoldersButton);
        l->addLayout(defaults);
        l->addStretch(1);
        PageStack->addWidget(page);
    }
    // Page 3
    {
        auto* page = Named(new QWidget, "LibraryPage");
        auto* l = new QVBoxLayout(page);
        LibraryFolderLabel = Named(new QLabel, "LibraryFolderLabel");
        LibraryFolderEdit = Named(new QLineEdit, "LibraryFolderEdit");
        // Read-only: the path changes only through the change and reset buttons, so it always ends
        // in a slash.
        LibraryFolderEdit->setReadOnly(true);
        ChangeLibraryFolderButton = Named(new QPushButton, "ChangeLibraryFolderButton");
        ResetLibraryFolderButton = Named(new QPushButton, "ResetLibraryFolderButton");
        ShowLibraryFolderButton = Named(new QPushButton, "ShowLibraryFolderButton");
        LibraryNoteLabel1 = WrappedLabel("LibraryNoteLabel1");
        LibraryNoteLabel2 = WrappedLabel("LibraryNoteLabel2");
        LibraryNoteLabel3 = WrappedLabel("LibraryNoteLabel3");
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(ChangeLibraryFolderButton);
        buttons->addWidget(ResetLibraryFolderButton);
        buttons->addWidget(ShowLibraryFolderButton);
        buttons->addStretch(1);
        l->addWidget(LibraryNoteLabel1);
        l->addWidget(LibraryNoteLabel2);
        l->addWidget(LibraryNoteLabel3);
        l->addSpacing(8);
        l->addWidget(LibraryFolderLabel);
        l->addWidget(LibraryFolderEdit);
        l->addLayout(buttons);
        l->addStretch(1);
        connect(ChangeLibraryFolderButton, &QPushButton::clicked, this, [this] {
            // Starts in the current library folder; cancelling returns an empty string and leaves
            // the path unchanged.
            const QString dir =
                QFileDialog::getExistingDirectory(this, LibraryFolderLabel->text(), LibraryFolderEdit->text());
            if (!dir.isEmpty()) LibraryFolderEdit->setText(IncludeTrailingSlash(dir));
        });
        connect(ResetLibraryFolderButton, &QPushButton::clicked, this,
                [this] { LibraryFolderEdit->setText(DataFolder + QStringLiteral("BIBO/")); });
        connect(ShowLibraryFolderButton, &QPushButton::clicked, this,
                [this] { ShellOpen(LibraryFolderEdit->text()); });
        PageStack->addWidget(page);
    }
    // Page 4
    {
        auto* page = Named(new QWidget, "GridPage");
        auto* l = new QVBoxLayout(page);
        auto* form = new QFormLayout;
        GridContrastLabel = Named(new QLabel, "GridContrastLabel");
        GridContrastCombo = Named(new QComboBox, "GridContrastCombo");
        // Four entries whose texts Translate sets from four consecutive messages.
        for (int i = 0; i < 4; ++i)
            GridContrastCombo->addItem(QString());
        GridMarksLabel = Named(new QLabel, "GridMarksLabel");
        GridMarksCombo = Named(new QComboBox, "GridMarksCombo");
        // Entry 0 gets its text from a message in Translate; the numeric entries stay as written
        // here.
        GridMarksCombo->addItems(
            {QString(), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("10")});
        form->addRow(GridContrastLabel, GridContrastCombo);
        form->addRow(GridMarksLabel, GridMarksCombo);
        LineGridRadio = Named(new QRadioButton, "LineGridRadio");
        DotGridRadio = Named(new QRadioButton, "DotGridRadio");
        m_gridType = new QButtonGroup(this);
        m_gridType->addButton(LineGridRadio);
        m_gridType->addButton(DotGridRadio);
        GridOverFormSheetCheck = Named(new QCheckBox, "GridOverFormSheetCheck");
        l->addLayout(form);
        l->addSpacing(8);
        l->addWidget(LineGridRadio);
        l->addWidget(DotGridRadio);
        l->addSpacing(8);
        l->addWidget(GridOverFormSheetCheck);
        l->addStretch(1);
        PageStack->addWidget(page);
    }
    // Page 5
    {
        auto* page = Named(new QWidget, "AutosavePage");
        auto* l = new QVBoxLayout(page);
        AutosaveCheck = Named(new QCheckBox, "AutosaveCheck");
        IntervalLabel = Named(new QLabel, "IntervalLabel");
        IntervalSpin = Named(new QSpinBox, "IntervalSpin");
        // Minutes, 1 to 60; Translate adds the " min" suffix.
        IntervalSpin->setRange(1, 60);
        AutosaveNoteLabel = WrappedLabel("AutosaveNoteLabel");
        BackupOnOpenCheck = Named(new QCheckBox, "BackupOnOpenCheck");
        BackupNoteLabel = WrappedLabel("BackupNoteLabel");
        auto* interval = new QHBoxLayout;
        interval->addSpacing(24);
        interval->addWidget(IntervalLabel);
        interval->addWidget(IntervalSpin);
        interval->addStretch(1);
        l->addWidget(AutosaveCheck);
        l->addLayout(interval);
        l->addWidget(AutosaveNoteLabel);
        l->addSpacing(16);
        l->addWidget(BackupOnOpenCheck);
        l->addWidget(BackupNoteLabel);
        l->addStretch(1);
        connect(AutosaveCheck, &QCheckBox::toggled, this, &TOptionsDlg::UpdateEnabled);
        PageStack->addWidget(page);
    }
    // Page 6
    {
        auto* page = Named(new QWidget, "NewSheetPage");
        auto* l = new QVBoxLayout(page);
        NewSheetLabel = Named(new QLabel, "NewSheetLabel");
        FormatCombo = Named(new QComboBox, "FormatCombo");
        // Entry 0 is the free size; the formats follow in PaperFormats order, so format i sits at
        // combo index i + 1 for FormatChosen and SizeEdited.
        FormatCombo->addItem(QString()); // "Frei"
        for (const TPaperFormat& f : PaperFormats())
            FormatCombo->addItem(QString::fromLatin1(f.Name));
        WidthLabel = Named(new QLabel, "WidthLabel");
        WidthSpin = Named(new QSpinBox, "WidthSpin");
        HeightLabel = Named(new QLabel, "HeightLabel");
        HeightSpin = Named(new QSpinBox, "HeightSpin");
        for (QSpinBox* s : {WidthSpin, HeightSpin}) {
            // Width and height in mm, each 50 to 1200; SetSheetSize values outside this range are
            // clamped by QSpinBox.
            s->setRange(50, 1200);
            s->setSuffix(QStringLiteral(" mm"));
        }
        LandscapeRadio = Named(new QRadioButton, "LandscapeRadio");
        PortraitRadio = Named(new QRadioButton, "PortraitRadio");
        m_orientation = new QButtonGroup(this);
        m_orientation->addButton(LandscapeRadio);
        m_orientation->addButton(PortraitRadio);
        GridLabel = Named(new QLabel, "GridLabel");
        GridButton = Named(new QPushButton, "GridButton");
        FormSheetLabel = Named(new QLabel, "FormSheetLabel");
        FormSheetEdit = Named(new QLineEdit, "FormSheetEdit");
        FormSheetButton = PickerButton("FormSheetButton");
        auto* grid = new QGridLayout;
        grid->addWidget(FormatCombo, 0, 1);
        grid->addWidget(WidthLabel, 1, 0);
        grid->addWidget(WidthSpin, 1, 1);
        grid->addWidget(LandscapeRadio, 1, 2);
        grid->addWidget(HeightLabel, 2, 0);
        grid->addWidget(HeightSpin, 2, 1);
        grid->addWidget(PortraitRadio, 2, 2);
        grid->addWidget(GridLabel, 3, 0);
        grid->addWidget(GridButton, 3, 1);
        auto* form = new QHBoxLayout;
        form->addWidget(FormSheetLabel);
        form->addWidget(FormSheetEdit, 1);
        form->addWidget(FormSheetButton);
        l->addWidget(NewSheetLabel);
        l->addLayout(grid);
        l->addSpacing(8);
        l->addLayout(form);
        l->addStretch(1);
        connect(FormatCombo, &QComboBox::activated, this, &TOptionsDlg::FormatChosen);
        // A radio switch toggles both buttons; reacting only to the one turned on runs
        // OrientationChosen once per change.
        connect(LandscapeRadio, &QRadioButton::toggled, this, [this](bool on) {
            if (on) OrientationChosen(true);
        });
        connect(PortraitRadio, &QRadioButton::toggled, this, [this](bool on) {
            if (on) OrientationChosen(false);
        });
        // Any size change, typed or set, reselects the matching format and orientation unless
        // m_updating is set.
        connect(WidthSpin, &QSpinBox::valueChanged, this, &TOptionsDlg::SizeEdited);
        connect(HeightSpin, &QSpinBox::valueChanged, this, &TOptionsDlg::SizeEdited);
        connect(GridButton, &QPushButton::clicked, this, [this] {
            // Opens the main window's grid menu just below the button; nothing happens while
            // GridMenu is null.
            if (GridMenu) GridMenu->exec(GridButton->mapToGlobal(QPoint(0, GridButton->height())));
        });
        connect(FormSheetButton, &QToolButton::clicked, this, [this] {
            // Starts in FormSheetFolder with FormSheetFilter; both are set by the main window
            // before showing.
            const QString file = QFileDialog::getOpenFileName(this, FormSheetLabel->text(),
                                                              FormSheetFolder, FormSheetFilter);
            if (!file.isEmpty()) FormSheetEdit->setText(file);
        });
        PageStack->addWidget(page);
    }
    // Page 7
    {
        auto* page = Named(new QWidget, "HotkeysPage");
        auto* l = new QVBoxLayout(page);
        HotkeyTree = Named(new QTreeWidget, "HotkeyTree");
        HotkeyTree->setColumnCount(2);
        HotkeyTree->setRootIsDecorated(false);
        HotkeyTree->setSelectionMode(QAbstractItemView::SingleSelection);
        HotkeyTree->header()->setStretchLastSection(false);
        HotkeyTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        HotkeyTree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        // Lets eventFilter take letters, digits, "-" and Delete typed on the tree as key
        // assignments.
        HotkeyTree->installEventFilter(this);
        HotkeyButton = Named(new QPushButton, "HotkeyButton");
        HotkeyMenu = Named(new QMenu(this), "HotkeyMenu");
        HotkeyButton->setMenu(HotkeyMenu);
        // The menu is rebuilt each time it opens, so the disabled entries reflect the keys taken
        // at that moment.
        connect(HotkeyMenu, &QMenu::aboutToShow, this, &TOptionsDlg::FillHotkeyMenu);
        connect(HotkeyTree, &QTreeWidget::itemSelectionChanged, this,
                &TOptionsDlg::HotkeySelectionChanged);
        auto* key = new QHBoxLayout;
        key->addStretch(1);
        key->addWidget(HotkeyButton);
        l->addWidget(HotkeyTree, 1);
        l->addLayout(key);
        PageStack->addWidget(page);
    }
}

// Sets every visible text, including the generated ones (scale percentages, grid caption), so it
// can run again after a language change without rebuilding.
void TOptionsDlg::Translate() {
    setWindowTitle(GetMessage(5300));
    for (int i = 0; i < pgCount; ++i)
        PageTree->topLevelItem(i)->setText(0, GetMessage(PageMessages[i]));
    OkButton->setText(QStringLiteral("OK"));
    CancelButton->setText(GetMessage(5301));
    // Strips the accelerator '&' and any "..." from the message before using it as the button
    // caption.
    HelpButton->setText(GetMessage(1800).remove(u'&').remove(QStringLiteral("...")));

    SheetPageNumberCheck->setText(GetMessage(5302));
    ComponentPageNumberCheck->setText(GetMessage(5303));
    PageNumberPrefixLabel->setText(GetMessage(5305));
    CompressBitmapsCheck->setText(GetMessage(5308));
    FileInfoCheck->setText(GetMessage(5309));
    OldDialogsCheck->setText(GetMessage(5310));
    MoveLabelsWithAltCheck->setText(GetMessage(5316));

    ScalingLabel->setText(GetMessage(5313));
    ScalingCombo->setItemText(0, GetMessage(5314));
    ScalingCombo->setItemText(1, GetMessage(5317));
    // Index i + 1 shows ScalingPPI[i] relative to 96 ppi with integer division: 120 → 125%, 144 →
    // 150%, 168 → 175%, 192 → 200%.
    for (int i = 1; i < 5; ++i)
        ScalingCombo->setItemText(i + 1, QString::number(ScalingPPI[i] * 100 / 96) + u'%');
    BitmapScalingCheck->setText(GetMessage(5412));
    WhiteBackgroundCheck->setText(GetMessage(5318));
    SmoothRadio->setText(GetMessage(5311));
    PixelExactRadio->setText(GetMessage(5312));
    TextAntiAliasingCheck->setText(GetMessage(5304));
    SnappedPointsCheck->setText(GetMessage(5319));

    WorkingFoldersLabel->setText(GetMessage(5320));
    DocumentFolderLabel->setText(GetMessage(5321));
    FormSheetFolderLabel->setText(GetMessage(5322));
    ExportFolderLabel->setText(GetMessage(5323));
    FoldersNoteLabel->setText(LabelText(GetMessage(5324)));
    TemplateFolderLabel->setText(GetMessage(5326));
    DefaultFoldersButton->setText(GetMessage(5329));

    LibraryNoteLabel1->setText(LabelText(GetMessage(5331)));
    LibraryNoteLabel2->setText(LabelText(GetMessage(5332)));
    LibraryNoteLabel3->setText(LabelText(GetMessage(5333)));
    ChangeLibraryFolderButton->setText(GetMessage(5334));
    LibraryFolderLabel->setText(GetMessage(5335));
    ResetLibraryFolderButton->setText(GetMessage(5336));
    ShowLibraryFolderButton->setText(GetMessage(5337));

    GridContrastLabel->setText(GetMessage(5372));
    for (int i = 0; i < 4; ++i)
        GridContrastCombo->setItemText(i, GetMessage(5373 + i));
    GridMarksLabel->setText(GetMessage(5377));
    GridMarksCombo->setItemText(0, GetMessage(5378));
    LineGridRadio->setText(GetMessage(5379));
    DotGridRadio->setText(GetMessage(5380));
    GridOverFormSheetCheck->setText(GetMessage(5338));

    AutosaveCheck->setText(GetMessage(5430));
    IntervalLabel->setText(GetMessage(5432));
    AutosaveNoteLabel->setText(LabelText(GetMessage(5431)));
    BackupOnOpenCheck->setText(Wrapped(GetMessage(5433)));
    BackupNoteLabel->setText(LabelText(GetMessage(5434)));
    IntervalSpin->setSuffix(QStringLiteral(" min"));

    NewSheetLabel->setText(GetMessage(5391));
    WidthLabel->setText(GetMessage(5392));
    HeightLabel->setText(GetMessage(5393));
    LandscapeRadio->setText(GetMessage(5394));
    PortraitRadio->setText(GetMessage(5395));
    FormatCombo->setItemText(0, GetMessage(8488));
    GridLabel->setText(GetMessage(5396));
    FormSheetLabel->setText(GetMessage(5397));

    HotkeyTree->setHeaderLabels({GetMessage(5401), QStringLiteral("Hotkey")});
    // Recomputed here so the decimal separator follows Language.
    GridButton->setText(GridCaption(m_grid, Language));
}

void TOptionsDlg::ShowPage(int page) {
    // Any index outside 0..pgCount - 1 shows the first page.
    if (page < 0 || page >= pgCount) page = 0;
    // Setting the tree item also turns the stack through currentItemChanged; setting the stack
    // directly covers the case where the item is already current and no signal fires.
    PageTree->setCurrentItem(PageTree->topLevelItem(page));
    PageStack->setCurrentIndex(page);
}

int TOptionsDlg::CurrentPage() const {
    // Read from the stack, which the tree keeps in step.
    return PageStack->currentIndex();
}

// Recomputes every dependent enabled state from the current control values; it is cheap, so it
// runs on each relevant change rather than per control.
void TOptionsDlg::UpdateEnabled() {
    PageNumberPrefixEdit->setEnabled(ComponentPageNumberCheck->isChecked());
    PageNumberPrefixLabel->setEnabled(ComponentPageNumberCheck->isChecked());
    // Without support the smooth radio stays disabled, and SetAntialiased never checks it.
    SmoothRadio->setEnabled(AntialiasedSupported);
    // Text antialiasing applies only to the pixel-exact renderer, snapped points only to the
    // smooth one.
    TextAntiAliasingCheck->setEnabled(PixelExactRadio->isChecked());
    SnappedPointsCheck->setEnabled(SmoothRadio->isChecked());
    IntervalSpin->setEnabled(AutosaveCheck->isChecked());
    IntervalLabel->setEnabled(AutosaveCheck->isChecked());
}

// ---- Page 1

void TOptionsDlg::SetScaling(bool automatic, int ppi) {
    // Falls back to automatic (index 0) when automatic is asked or ppi matches no entry. For
    // example, ppi 144 is ScalingPPI[2], giving index 3; ppi 100 gives 0.
    int index = 0;
    if (!automatic)
        for (int i = 0; i < int(std::size(ScalingPPI)); ++i)
            if (ScalingPPI[i] == ppi) index = i + 1;
    // Remembered so ScalingChanged can tell whether the user picked something else.
    m_filledScalingIndex = index;
    ScalingCombo->setCurrentIndex(index);
}

bool TOptionsDlg::ScalingAutomatic() const {
    // Also true for -1, when no entry is current.
    return ScalingCombo->currentIndex() <= 0;
}

int TOptionsDlg::ScalingChoicePPI() const {
    const int index = ScalingCombo->currentIndex();
    // Index 1 maps to ScalingPPI[0] = 96, index 3 to 144.
    return index <= 0 ? 0 : ScalingPPI[index - 1];
}

void TOptionsDlg::ScalingChosen(int index) {
    // Asks only on a screen above 96 ppi when the chosen ppi differs from the screen's. For
    // example, ScreenPPI 144 and index 2 (120 ppi) asks; index 3 (144 ppi) does not.
    if (index > 0 && ScalingPPI[index - 1] != ScreenPPI && ScreenPPI > 96) {
        const QString question = GetMessage(5068) + CR + CR + GetMessage(5070);
        // Any answer other than yes puts the combo back to automatic.
        if (Prompts().Ask(question, TPromptButtons::YesNo) != TPromptResult::Yes)
            ScalingCombo->setCurrentIndex(0);
    }
}

bool TOptionsDlg::ScalingChanged() const {
    // Compares combo indexes, so choosing another entry and back again counts as unchanged.
    return ScalingCombo->currentIndex() != m_filledScalingIndex;
}

void TOptionsDlg::SetAntialiased(bool on) {
    (on && AntialiasedSupported ? SmoothRadio : PixelExactRadio)->setChecked(true);
    UpdateEnabled();
}

bool TOptionsDlg::Antialiased() const {
    return SmoothRadio->isChecked();
}

void TOptionsDlg::RendererChosen() {
    UpdateEnabled();
    // Informs the user whenever the chosen renderer differs from the running one.
    if (Antialiased() != RunningAntialiased) Prompts().Information(GetMessage(5315));
}

// ---- Page 4

void TOptionsDlg::SetDotGrid(bool dots) {
    (dots ? DotGridRadio : LineGridRadio)->setChecked(true);
}

bool TOptionsDlg::DotGrid() const {
    return DotGridRadio->isChecked();
}

// ---- Page 6

void TOptionsDlg::SetSheetSize(int width, int height) {
    // Both spins change here; without the flag, SizeEdited would run after the width alone and
    // test a mismatched width/height pair. It runs once afterwards with both values.
    m_updating = true;
    WidthSpin->setValue(width);
    HeightSpin->setValue(height);
    m_updating = false;
    SizeEdited();
}

int TOptionsDlg::SheetWidth() const {
    return WidthSpin->value();
}
int TOptionsDlg::SheetHeight() const {
    return HeightSpin->value();
}
bool TOptionsDlg::Landscape() const {
    return LandscapeRadio->isChecked();
}

void TOptionsDlg::FormatChosen(int index) {
    if (index <= 0) return; // "Frei" keeps the size
    // The combo lists the free entry first, so index - 1 is the PaperFormats index.
    const TPaperFormat& f = PaperFormats()[index - 1];
    // Keeps the current orientation: with landscape checked, sides 297 and 210 give width 297 and
    // height 210; with portrait, 210 by 297. The flag keeps SizeEdited from reselecting the combo
    // or the radios.
    m_updating = true;
    if (Landscape()) {
        WidthSpin->setValue(f.LongSide);
        HeightSpin->setValue(f.ShortSide);
    } else {
        WidthSpin->setValue(f.ShortSide);
        HeightSpin->setValue(f.LongSide);
    }
    m_updating = false;
}

void TOptionsDlg::OrientationChosen(bool landscape) {
    // Ignored while the dialog sets the radios itself (SizeEdited, SetSheetSize), so only a user
    // switch swaps the sides.
    if (m_updating) return;
    // Only a real switch reaches here, since toggled fires on change, so swapping is enough: 297 ×
    // 210 becomes 210 × 297. The format stays valid because a swap keeps the same pair of sides.
    Q_UNUSED(landscape);
    m_updating = true;
    const int w = WidthSpin->value();
    WidthSpin->setValue(HeightSpin->value());
    HeightSpin->setValue(w);
    m_updating = false;
}

void TOptionsDlg::SizeEdited() {
    // Guards against recursion: checking a radio below triggers OrientationChosen, and the flag
    // keeps it from swapping the sides back.
    if (m_updating) return;
    m_updating = true;
    const int w = WidthSpin->value(), h = HeightSpin->value();
    // The +1 skips the free entry at index 0.
    FormatCombo->setCurrentIndex(FindPaperFormat(w, h) + 1);
    (w < h ? PortraitRadio : LandscapeRadio)->setChecked(true);
    m_updating = false;
}

QString TOptionsDlg::FormatMM(double mm, int language) {
    // Two decimals, then trailing zeros and a lone point are removed. For example, 2.5 → "2.50" →
    // "2.5"; 10 → "10.00" → "10." → "10".
    QString text = QString::number(mm, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    // Any language other than 1 gets a decimal comma: "2.5" becomes "2,5".
    if (language != 1) text.replace(u'.', u',');
    return text + QStringLiteral(" mm");
}

void TOptionsDlg::SetGrid(int gridSize) {
    // Stored in world units; Grid() returns it and Translate rebuilds the caption from it.
    m_grid = gridSize;
    GridButton->setText(GridCaption(gridSize, Language));
}

// ---- Page 2

void TOptionsDlg::PickFolder(QLineEdit* edit) {
    // Starts in DataFolder when the edit is empty; cancelling leaves the edit unchanged.
    const QString start = edit->text().isEmpty() ? DataFolder : edit->text();
    const QString dir = QFileDialog::getExistingDirectory(this, QString(), start);
    if (!dir.isEmpty()) edit->setText(IncludeTrailingSlash(dir));
}

void TOptionsDlg::SetDefaultFolders() {
    // Only the template and form-sheet folders get defaults; the document and export edits are
    // left as they are.
    const QString templates = DataFolder + QStringLiteral("Templates/");
    const QString forms = DataFolder + QStringLiteral("Forms/");
    // Creates the folders, with any missing parents, so the paths filled in exist; a failure is
    // not reported.
    QDir().mkpath(templates);
    QDir().mkpath(forms);
    TemplateFolderEdit->setText(templates);
    FormSheetFolderEdit->setText(forms);
}

// ---- Page 7

void TOptionsDlg::SetHotkeys(const QList<QPair<QString, QString>>& rows) {
    // Rows keep the given order, which Hotkeys() returns in; an empty key is shown as NoHotkey.
    HotkeyTree->clear();
    for (const auto& [hint, key] : rows) {
        auto* item = new QTreeWidgetItem(HotkeyTree);
        item->setText(0, hint);
        item->setText(1, key.isEmpty() ? NoHotkey : key);
    }
    // Selects the first row so the key button has a target; for an empty list, the call below
    // disables the button.
    if (HotkeyTree->topLevelItemCount() > 0)
        HotkeyTree->setCurrentItem(HotkeyTree->topLevelItem(0));
    HotkeySelectionChanged();
}

QStringList TOptionsDlg::Hotkeys() const {
    QStringList keys;
    for (int i = 0; i < HotkeyTree->topLevelItemCount(); ++i) {
        // Read back from the tree, so edits made through the menu, keys or Delete are included.
        const QString key = HotkeyTree->topLevelItem(i)->text(1);
        keys.append(key == NoHotkey ? QString() : key);
    }
    return keys;
}

bool TOptionsDlg::AssignHotkey(const QString& key) {
    QTreeWidgetItem* current = HotkeyTree->currentItem();
    // Returns false when no row is selected; the caller must not assume the key was stored.
    if (!current) return false;
    const QString shown = key.isEmpty() ? NoHotkey : key;
    // The no-key marker may repeat; any other key is refused if another row already has it. For
    // example, giving "A" to row 2 while row 5 has "A" returns false and changes nothing.
    if (shown != NoHotkey)
        for (int i = 0; i < HotkeyTree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = HotkeyTree->topLevelItem(i);
            if (other != current && other->text(1) == shown) return false;
        }
    current->setText(1, shown);
    // Keeps the button caption in step with the row's new key.
    HotkeySelectionChanged();
    return true;
}

void TOptionsDlg::HotkeySelectionChanged() {
    QTreeWidgetItem* current = HotkeyTree->currentItem();
    HotkeyButton->setEnabled(current != nullptr);
    // The button shows the selected row's key, or the marker when nothing is selected.
    HotkeyButton->setText(current ? current->text(1) : NoHotkey);
}

void TOptionsDlg::FillHotkeyMenu() {
    HotkeyMenu->clear();
    QTreeWidgetItem* current = HotkeyTree->currentItem();
    QStringList taken;
    for (int i = 0; i < HotkeyTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = HotkeyTree->topLevelItem(i);
        // The selected row's own key stays enabled, so reselecting it is allowed.
        if (item != current) taken.append(item->text(1));
    }
    for (const QString& key : HotkeyChoices()) {
        QAction* a = HotkeyMenu->addAction(key);
        // Keys held by other rows are shown but disabled; the no-key entry is always enabled.
        a->setEnabled(key == NoHotkey || !taken.contains(key));
        // The captured key is a copy, so each action assigns its own key even after the list is
        // gone.
        connect(a, &QAction::triggered, this, [this, key] { AssignHotkey(key); });
    }
}

bool TOptionsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == HotkeyTree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            // Delete clears the selected row's key; the event is consumed either way.
            AssignHotkey(QString());
            return true;
        }
        // Letters, digits and "-" as typed; CTRL or ALT make it a command, not a key.
        const auto mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        // Upper-casing makes "a" and "A" assign the same key.
        const QString text = key->text().toUpper();
        if (mods == Qt::NoModifier && text.size() == 1) {
            const QChar c = text[0];
            if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-') {
                AssignHotkey(QString(c));
                // Consumed even when AssignHotkey refuses a taken key, so the tree's own keyboard
                // search never sees these keys.
                return true;
            }
        }
    }
    // All other events, and keys outside the hotkey set, take the normal path.
    return QDialog::eventFilter(watched, event);
}
