/*
 * Creates the widgets for effect controls and keeps them in step with one shared settings object.
 * Each factory method configures its widget from the control's table row, binds it and connects
 * its change signal, and all but cells() then show the current settings. An integer change passes
 * through store(), which writes it, refreshes the bound widgets and then emits edited(). The flag
 * showing_ is up while showSettings() sets widgets, so the signals this causes are not taken for
 * user edits.
 */
#include "ui/gallery/settings_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

#include "ui/gallery/colour_box.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

using vx::gallery::ControlInfo;
using vx::gallery::ControlKind;

namespace {

struct ListItems {
    const char* name;
    QStringList items;
};

}  // namespace

// An item's position gives its value, since list() stores the row's minimum plus the index, so
// reordering items changes what a choice means. An unknown name gives an empty list.
QStringList controlItems(const char* name) {
    static const ListItems kLists[] = {
        {"SvetMode",
         {u8("Měké světlo"), u8("Směr světla"), u8("Tvrdé světlo"), u8("Měkké světlo 2"), u8("Vypálit")}},
        {"Pencils", {u8("Jednotlivá tužka"), u8("6 Barev"), u8("12 Barev")}},
        {"ComixPreset",
         {u8("Standard"), u8("Jasný obrázek"), u8("Světlý obrázek"), u8("Šedá škála"), u8("Barvení")}},
    };
    for (const ListItems& l : kLists)
        if (qstrcmp(l.name, name) == 0) return l.items;
    return {};
}

SettingsControls::SettingsControls(vx::gallery::EffectSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings) {}

const ControlInfo& SettingsControls::info(const char* name) {
    const ControlInfo* c = vx::gallery::findControl(name);
    // qFatal() ends the program, so the dereference below never sees null.
    if (!c) qFatal("no effect control named %s", name);
    return *c;
}

QString SettingsControls::caption(const char* name) { return u8(info(name).label); }

void SettingsControls::bind(const ControlInfo& c, QWidget* w) {
    named(w, c.name);
    // The row's address is kept here and captured in the signal handlers, so table rows must stay
    // in place as long as this object lives.
    bindings_.push_back({&c, w});
}

void SettingsControls::store(const ControlInfo& c, int value) {
    // Without this check, each setter called by showSettings() would write its value back and
    // start another refresh from inside the loop.
    if (showing_) return;
    vx::gallery::setControl(settings_, c.name, value);
    // A control may set others (a comics preset sets the five comics controls): show them all.
    showSettings();
    // Emitted after the refresh, so a listener finds widgets and settings already in agreement.
    Q_EMIT edited(u8(c.name));
}

QSlider* SettingsControls::slider(const char* name, QWidget* parent) {
    const ControlInfo& c = info(name);
    auto* s = new QSlider(Qt::Horizontal, parent);
    // The range is set before the signal is connected: a range of 5 to 10 moves a new slider from
    // 0 to 5, and that must not be stored as an edit.
    s->setRange(c.min, c.max);
    bind(c, s);
    connect(s, &QSlider::valueChanged, this, [this, &c](int v) { store(c, v); });
    showSettings();
    return s;
}

QCheckBox* SettingsControls::check(const char* name, QWidget* parent) {
    const ControlInfo& c = info(name);
    auto* box = new QCheckBox(u8(c.label), parent);
    bind(c, box);
    connect(box, &QCheckBox::toggled, this, [this, &c](bool on) { store(c, on ? 1 : 0); });
    showSettings();
    return box;
}

QRadioButton* SettingsControls::radio(const char* name, QButtonGroup* group, QWidget* parent) {
    const ControlInfo& c = info(name);
    auto* button = new QRadioButton(u8(c.label), parent);
    group->addButton(button);
    bind(c, button);
    // Choosing a button unchooses the others of its group; only the chosen one is stored.
    connect(button, &QRadioButton::toggled, this, [this, &c](bool on) {
        // The button being unchecked also emits toggled, with false; storing that too would report
        // one click twice.
        if (on) store(c, 1);
    });
    showSettings();
    return button;
}

QComboBox* SettingsControls::list(const char* name, QWidget* parent) {
    const ControlInfo& c = info(name);
    auto* box = new QComboBox(parent);
    // Filling an empty combo box selects its first item and signals the change, so the items go in
    // before the handler is connected.
    box->addItems(controlItems(name));
    Q_ASSERT(box->count() == c.max - c.min + 1);
    bind(c, box);
    connect(box, &QComboBox::currentIndexChanged, this, [this, &c](int i) {
        // Index -1 means no selection and is not stored. With a minimum of 1, the third item
        // (index 2) is stored as 3.
        if (i >= 0) store(c, c.min + i);
    });
    showSettings();
    return box;
}

ColourBox* SettingsControls::colour(const char* name, QWidget* parent) {
    const ControlInfo& c = info(name);
    auto* box = new ColourBox(parent);
    bind(c, box);
    connect(box, &ColourBox::colourChosen, this, [this, &c](const QColor& chosen) {
        // A colour is not an int, so this handler bypasses store() and repeats its showing_ check.
        // It does not refresh the other widgets.
        if (showing_) return;
        vx::gallery::setColourControl(settings_, c.name, vx::rgb(chosen.red(), chosen.green(), chosen.blue()));
        Q_EMIT edited(u8(c.name));
    });
    showSettings();
    return box;
}

ThumbGrid* SettingsControls::cells(const char* name, QWidget* parent) {
    const ControlInfo& c = info(name);
    auto* grid = new ThumbGrid(parent);
    bind(c, grid);
    connect(grid, &ThumbGrid::selectionChanged, this, [this, &c](int i) { store(c, i); });
    return grid;  // shown once it has its cells
}

QLabel* SettingsControls::readout(QSlider* slider, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QFontMetrics fm(label->font());
    // Both ends are measured because the minimum can be the wider text: in a range of -100 to 99
    // it is "-100".
    label->setMinimumWidth(std::max(fm.horizontalAdvance(QString::number(slider->minimum())),
                                    fm.horizontalAdvance(QString::number(slider->maximum()))));
    // valueChanged reports only later changes, so the starting value is set by hand.
    label->setNum(slider->value());
    connect(slider, &QSlider::valueChanged, label, qOverload<int>(&QLabel::setNum));
    return label;
}

// Walks the bindings and casts each widget by its row's kind, so a control must have been made by
// the factory method for that kind. A control without a value in the settings leaves its widget as
// it was.
void SettingsControls::showSettings() {
    showing_ = true;
    for (const Binding& b : bindings_) {
        const ControlInfo& c = *b.info;
        if (c.kind == ControlKind::Colour) {
            if (const auto v = vx::gallery::colourControlValue(settings_, c.name))
                static_cast<ColourBox*>(b.widget)->setColour(QColor(v->r, v->g, v->b));
            continue;
        }
        const auto v = vx::gallery::controlValue(settings_, c.name);
        if (!v) continue;
        switch (c.kind) {
        case ControlKind::Slider: static_cast<QSlider*>(b.widget)->setValue(*v); break;
        case ControlKind::Check: static_cast<QCheckBox*>(b.widget)->setChecked(*v != 0); break;
        case ControlKind::Radio:
            // Only the chosen button is set; its exclusive group unchecks the others. Qt ignores
            // unchecking the checked button of such a group.
            if (*v) static_cast<QRadioButton*>(b.widget)->setChecked(true);
            break;
        // Reverses the mapping in list(): value 3 with minimum 1 selects index 2.
        case ControlKind::List: static_cast<QComboBox*>(b.widget)->setCurrentIndex(*v - c.min); break;
        case ControlKind::Cell: static_cast<ThumbGrid*>(b.widget)->setSelectedIndex(*v); break;
        default: break;
        }
    }
    showing_ = false;
}

}  // namespace vx::ui
