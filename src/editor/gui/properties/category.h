// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/gui/properties/categorypanel.h"
#include "editor/properties.h"

#include <QSizeF>
#include <utility>
#include <vector>

class QGridLayout;
class TNumberField;
class QLabel;
class TDocument;
class TEditor;

// What a category needs from the panel it sits in.
class TPropertyHost {
public:
    virtual ~TPropertyHost() = default;
    virtual TPropertyEdit& Edit() = 0;
    // The sheet's drawing scale (lengths are shown multiplied by it).
    virtual double Scale() const = 0;
    // The sheet's size in world units.
    virtual QSizeF SheetSize() const = 0;
    // True while the panel fills its controls: their signals change nothing then.
    virtual bool Filling() const = 0;
    // Elements changed: the panel shows their values again and tells its host.
    virtual void Changed(bool geometry) = 0;
    // The document of the shown sheet; none when the panel has none.
    virtual TDocument* Document() const { return nullptr; }
    // The sheet whose elements are shown; none for presets and library elements.
    virtual TEditor* Sheet() const { return nullptr; }
    // Shows an element of the document (its sheet, selected, in view).
    virtual void ShowElement(TElement&) {}
    // A file for an external link; empty when none was chosen.
    virtual QString ChooseLinkFile(const QString&) { return {}; }
    // The extended text input on a text; false for Cancel or where the host has none.
    virtual bool EditTextExtended(QString& /*text*/) { return false; }
    // A contact's plain text in a larger editor (no placeholders), in the contact's typeface;
    // false for Cancel or where the host has none.
    virtual bool EditContactText(QString& /*text*/, const QString& /*typeface*/) { return false; }
    // The bitmap explorer: whether the host has one for what is shown, and opening it.
    virtual bool CanOpenBitmapExplorer() const { return false; }
    virtual void OpenBitmapExplorer() {}
    // The contact mirror of the marked parent: whether the host offers it, and opening it.
    virtual bool CanInsertContactMirror() const { return false; }
    virtual void InsertContactMirror() {}
};

// One category of element properties. It fills its controls from the edited elements of its
// types and writes what the user sets into all of them.
class TPropertyCategory : public TCategoryPanel {
    Q_OBJECT
public:
    TPropertyCategory(const char* name, TPropCategory kind, int captionMessage,
                      TPropertyHost& host);
    TPropCategory Kind() const { return m_kind; }
    quint16 Types() const { return CategoryTypes(m_kind); }
    // Fills the controls from the edited elements of the category's types.
    virtual void Fill(const std::vector<TElement*>& edited) = 0;
    // Caption and control texts from the message table.
    virtual void Translate();
    // The caption counts the elements the category applies to.
    void SetCount(int count);

protected:
    // Writes a value into every edited element of the category's types that differs.
    template <class T, class Get, class Set>
    void Apply(const T& value, Get get, Set set, bool geometry = false) {
        if (m_host.Filling()) return;
        if (m_host.Edit().SetField(Types(), value, get, set)) m_host.Changed(geometry);
    }
    // The general form: `differs` tells whether `write` would change an element.
    void ApplyChange(const std::function<bool(const TElement&)>& differs,
                     const std::function<void(TElement&)>& write, bool geometry = false) {
        if (m_host.Filling()) return;
        if (m_host.Edit().Change(Types(), differs, write)) m_host.Changed(geometry);
    }
    // Shows a length of the edited elements of the category's types with the limits scaled from
    // `minimum` .. 1200 mm; returns how many elements gave one.
    int ShowLength(TNumberField* field, const std::vector<TElement*>& edited,
                   const std::function<double(const TElement&)>& get, double minimum);
    // Typing into a centre field moves the shapes' centres on one axis.
    void ConnectCentre(TNumberField* field, bool x);
    QGridLayout* Grid() const { return m_grid; }
    QLabel* Label(int message);
    // A row of a label (none for message 0) and a control in the grid; returns the label.
    QLabel* Row(int message, QWidget* control);
    virtual int CaptionMessage() const { return m_caption; }
    // What stands between the caption and the count.
    virtual QString CountOpening() const { return QStringLiteral(" - ["); }

    TPropertyHost& m_host;

private:
    TPropCategory m_kind;
    int m_caption;
    int m_count = 0;
    QGridLayout* m_grid;
    std::vector<std::pair<QLabel*, int>> m_labels;
};
