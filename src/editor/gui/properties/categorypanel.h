// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>
#include <QWidget>

class QToolButton;

// A spin edit that takes any number while it is typed and clamps it into its range when it is
// left (an empty field counts as 0), instead of refusing the keystroke that overshoots.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    TSpinEdit(int minimum, int maximum, QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    QString Number(const QString& text) const; // the text without prefix and suffix
};

// A collapsible category of the properties panel: a caption bar that opens and closes it, and
// the category's controls below.
class TCategoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCategoryPanel(const char* name, QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const;
    void SetCollapsed(bool collapsed);
    bool Collapsed() const;
    QWidget* Content() const { return m_content; }
    QToolButton* Header() const { return m_header; }
    // The key of the folded state in the settings ([Prop-Panel-Collapsed]).
    QString SettingsKey() const;

private:
    QToolButton* m_header;
    QWidget* m_content;
};
