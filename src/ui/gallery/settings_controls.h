#pragma once
// The widgets of the effect controls, made from the engine's control table: the widget kind, the
// object name, the caption and the range come from the control's row, the value from the
// settings, and a change by the user goes back through the table's setter. The settings panels
// and the settings dialog only lay these widgets out.
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/gallery/effect_settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

namespace vx::ui {

class ColourBox;
class ThumbGrid;

/// The items of a drop-down control in the order of its values ("Režim", "Styl", "Předvolby").
QStringList controlItems(const char* name);

class SettingsControls : public QObject {
    Q_OBJECT
public:
    /// `settings` must outlive this object.
    SettingsControls(vx::gallery::EffectSettings& settings, QObject* parent);

    /// The row of `name` in the engine's table; a name the table does not know is a programming
    /// error of the caller.
    static const vx::gallery::ControlInfo& info(const char* name);
    /// The control's caption from the table, for the label beside a track bar, list or colour box.
    static QString caption(const char* name);

    QSlider* slider(const char* name, QWidget* parent);
    QCheckBox* check(const char* name, QWidget* parent);
    /// One button of a radio group; the buttons of one group share `group`.
    QRadioButton* radio(const char* name, QButtonGroup* group, QWidget* parent);
    QComboBox* list(const char* name, QWidget* parent);
    ColourBox* colour(const char* name, QWidget* parent);
    /// A grid whose selected cell is the control's value (-1: none).
    ThumbGrid* cells(const char* name, QWidget* parent);
    /// A label that shows the value of `slider`, wide enough for the widest value of its range.
    QLabel* readout(QSlider* slider, QWidget* parent);

    /// Shows the values of the settings again in every widget made here; reports nothing.
    void showSettings();

signals:
    /// The user changed control `name`; the settings hold the new value.
    void edited(const QString& name);

private:
    struct Binding {
        const vx::gallery::ControlInfo* info;
        QWidget* widget;
    };
    void bind(const vx::gallery::ControlInfo& c, QWidget* w);
    /// Stores a value the user set, unless the widgets are only being shown the settings.
    void store(const vx::gallery::ControlInfo& c, int value);

    vx::gallery::EffectSettings& settings_;
    std::vector<Binding> bindings_;
    bool showing_ = false;
};

}  // namespace vx::ui
