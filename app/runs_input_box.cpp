/*
 * Builds the runs' input group box and keeps its boxes in step with the setting and with whether
 * runs play. The constructor lays out the first row left to right, counting grid columns in
 * `columns`, then spans the 設定配分 row under them all, so Grid() and Columns() describe a finished
 * layout. SettingChanged alone enables the weights and presets, reading both the setting text and
 * `busy`; it runs at construction, on each setting change and from SetBusy.
 */
#include "app/runs_input_box.h"

#include "app/dialogs.h"
#include "app/message_texts.h"
#include "app/qt_text.h"
#include "runs/runs_request.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each box gets an object name, by which tests find it, and a fixed width in pixels.
QLineEdit* Edit(const char* name, const QString& text, int width)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

RunsInputBox::RunsInputBox(const QString& games, const QString& runs, QWidget* parent)
    : QGroupBox(QStringLiteral("条件"), parent)
    , grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("InputsBox"));
    gamesEdit = Edit("PlayNumEdit", games, 80);
    runsEdit = Edit("RunsEdit", runs, 80);
    settingComboBox = new QComboBox;
    settingComboBox->setObjectName(QStringLiteral("SettingComboBox"));
    // Editable, so the typed text is read as it stands; NoInsert keeps Enter from adding it to the
    // list.
    settingComboBox->setEditable(true);
    settingComboBox->setInsertPolicy(QComboBox::NoInsert);
    settingComboBox->addItems(
        { "1", "2", "3", "4", "5", "6", "?", FromStd(kAllSettingsText), FromStd(kSettingMixText) });
    // Set before the signals are connected, so nothing follows this change; the SettingChanged
    // call at the constructor's end covers it.
    settingComboBox->setCurrentText(FromStd(kAllSettingsText));
    settingComboBox->setMinimumWidth(90);
    seedEdit = Edit("SeedEdit", QString(), 100);
    seedEdit->setPlaceholderText(QStringLiteral("空欄: 時刻"));
    usedSeedEdit = Edit("UsedSeedEdit", QString(), 100);
    usedSeedEdit->setReadOnly(true);
    seedCopyButton = new QPushButton(QStringLiteral("コピー"));
    seedCopyButton->setObjectName(QStringLiteral("SeedCopyButton"));
    seedCopyButton->setEnabled(false);
    threadsEdit = Edit("ThreadsEdit", QString::number(DefaultRunThreads()), 50);
    startButton = new QPushButton(kStartText);
    startButton->setObjectName(QStringLiteral("StartButton"));
    startButton->setDefault(true);
    startButton->setMinimumWidth(80);

    // An empty caption puts the box in the grid without a label, as for the copy button next to
    // the seed used.
    const std::array<std::pair<const char*, QWidget*>, 6> boxes { {
        { "Play数", gamesEdit },
        { "試行回数", runsEdit },
        { "設定", settingComboBox },
        { "シード", seedEdit },
        { "使用したシード", usedSeedEdit },
        { "", seedCopyButton },
    } };
    // Each label and each box takes its own column: after this loop `columns` is 11, five labels
    // and six boxes.
    for (const auto& [caption, box] : boxes) {
        if (*caption != '\0') {
            auto* label = new QLabel(QString::fromUtf8(caption));
            label->setBuddy(box);
            grid->addWidget(label, 0, columns++);
        }
        grid->addWidget(box, 0, columns++);
    }
    auto* threadsLabel = new QLabel(QStringLiteral("スレッド数"));
    threadsLabel->setBuddy(threadsEdit);
    grid->addWidget(threadsLabel, 0, columns++);
    grid->addWidget(threadsEdit, 0, columns++);
    // A column that takes the spare width, so the start button sits at the right end, column 14;
    // `columns` ends at 15.
    grid->setColumnStretch(columns++, 1);
    grid->addWidget(startButton, 0, columns++);

    auto* mixRow = new QHBoxLayout;
    mixRow->addWidget(new QLabel(FromStd(kSettingMixText)));
    for (std::size_t i = 0; i < weightEdits.size(); ++i) {
        const QString name = QStringLiteral("WeightEdit%1").arg(i + 1);
        weightEdits[i] = Edit(name.toUtf8().constData(), QStringLiteral("1"), 50);
        auto* label = new QLabel(QStringLiteral("設定%1").arg(i + 1));
        label->setBuddy(weightEdits[i]);
        mixRow->addWidget(label);
        mixRow->addWidget(weightEdits[i]);
    }
    presetComboBox = new QComboBox;
    presetComboBox->setObjectName(QStringLiteral("PresetComboBox"));
    for (const SettingMixPreset& preset : kSettingMixPresets)
        presetComboBox->addItem(FromStd(preset.name));
    mixRow->addSpacing(12);
    auto* presetLabel = new QLabel(QStringLiteral("配分の例"));
    presetLabel->setBuddy(presetComboBox);
    mixRow->addWidget(presetLabel);
    mixRow->addWidget(presetComboBox);
    mixRow->addStretch(1);
    // Added last so that `columns` is final: the row spans from column 0 over all 15 columns.
    grid->addLayout(mixRow, 1, 0, 1, columns);

    connect(startButton, &QPushButton::clicked, this, &RunsInputBox::StartClicked);
    // Enter in these four boxes or in the setting's line asks to start; the weight boxes are left
    // out.
    for (QLineEdit* input : { gamesEdit, runsEdit, seedEdit, threadsEdit })
        connect(input, &QLineEdit::returnPressed, this, &RunsInputBox::StartRequested);
    connect(settingComboBox->lineEdit(), &QLineEdit::returnPressed, this,
        &RunsInputBox::StartRequested);
    connect(settingComboBox, &QComboBox::currentTextChanged, this, &RunsInputBox::SettingChanged);
    connect(presetComboBox, &QComboBox::activated, this, &RunsInputBox::ApplyPreset);
    connect(seedCopyButton, &QPushButton::clicked, this, &RunsInputBox::CopyUsedSeed);
    SettingChanged();
}

// Fixed at the two rows built above; the window's own rows start at row 2.
int RunsInputBox::RowCount() const { return 2; }

RunsInputTexts RunsInputBox::Texts() const
{
    RunsInputTexts texts;
    texts.games = ToStd(gamesEdit->text());
    texts.runs = ToStd(runsEdit->text());
    texts.setting = ToStd(settingComboBox->currentText());
    for (std::size_t i = 0; i < weightEdits.size(); ++i)
        texts.weights[i] = ToStd(weightEdits[i]->text());
    texts.seed = ToStd(seedEdit->text());
    texts.threads = ToStd(threadsEdit->text());
    return texts;
}

void RunsInputBox::SetTexts(const RunsInputTexts& texts)
{
    gamesEdit->setText(FromStd(texts.games));
    runsEdit->setText(FromStd(texts.runs));
    // A changed setting text runs SettingChanged through currentTextChanged, so the weights follow
    // it.
    settingComboBox->setCurrentText(FromStd(texts.setting));
    for (std::size_t i = 0; i < weightEdits.size(); ++i)
        weightEdits[i]->setText(FromStd(texts.weights[i]));
    seedEdit->setText(FromStd(texts.seed));
    threadsEdit->setText(FromStd(texts.threads));
}

void RunsInputBox::ShowUsedSeed(std::uint32_t seed)
{
    usedSeedEdit->setText(QString::number(seed));
    seedCopyButton->setEnabled(true);
}

void RunsInputBox::ClearUsedSeed()
{
    usedSeedEdit->clear();
    seedCopyButton->setEnabled(false);
}

void RunsInputBox::SetBusy(bool isBusy, bool canCancel)
{
    busy = isBusy;
    // The weight edits and presets are not in this list: SettingChanged below decides them, from
    // the setting and `busy` together.
    for (QWidget* input : std::initializer_list<QWidget*> {
             gamesEdit, runsEdit, settingComboBox, seedEdit, threadsEdit })
        input->setEnabled(!busy);
    startButton->setText(busy ? kCancelText : kStartText);
    startButton->setEnabled(!busy || canCancel);
    SettingChanged();
}

void RunsInputBox::SettingChanged()
{
    const bool mix = settingComboBox->currentText() == FromStd(kSettingMixText);
    for (QLineEdit* edit : weightEdits)
        edit->setEnabled(mix && !busy);
    presetComboBox->setEnabled(mix && !busy);
}

void RunsInputBox::ApplyPreset(int preset)
{
    // An index outside the presets changes nothing; otherwise the preset's weights go in order,
    // the first into WeightEdit1.
    if (preset < 0 || preset >= static_cast<int>(kSettingMixPresets.size()))
        return;
    const auto& weights = kSettingMixPresets[static_cast<std::size_t>(preset)].weights;
    for (std::size_t i = 0; i < weights.size(); ++i)
        weightEdits[i]->setText(QString::number(weights[i]));
}

void RunsInputBox::CopyUsedSeed()
{
    // Copies only a shown seed; an empty box leaves the clipboard as it was.
    if (!usedSeedEdit->text().isEmpty())
        QApplication::clipboard()->setText(usedSeedEdit->text());
}

void ShowRunsInputRejection(Dialogs& dialogs, QWidget* window, const RunsInputRejection& rejection)
{
    const QString text = FromStd(rejection.message);
    // Only a non-integer text goes through GeneralErrorText to the general error box; every other
    // kind is shown as it came.
    if (rejection.kind == RunsInputRejection::Kind::NotInteger)
        dialogs.ShowGeneralError(window, GeneralErrorText(text));
    else
        dialogs.ShowInputError(window, text);
}
