#pragma once
// The editor page, headless: its controls as one settings struct, the preview with its one-level
// snapshot, the live preview of the slider tabs, the crop tab's selection and the apply on the
// document. The Qt page turns widget values into these calls and draws what comes back.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/image.h"
#include "core/base/rgb.h"
#include "core/document/document.h"
#include "core/imageops/selection.h"

namespace vx::editor {

// ---- tabs of `EditPanel` -------------------------------------------------------------------------

inline constexpr int kTabBasic = 0;    ///< brightness, contrast, saturation
inline constexpr int kTabHue = 1;      ///< hue, lightness
inline constexpr int kTabColours = 2;  ///< colour balance
inline constexpr int kTabRotate = 3;   ///< rotation
inline constexpr int kTabCrop = 4;     ///< crop to a proportion
inline constexpr int kTabCount = 5;
/// The tab captions, shown exactly so (the first one included).
inline constexpr std::array<const char*, kTabCount> kTabCaptions{"Zálkadní", "Odstín", "Barvy", "Otočení", "Ořez"};

inline constexpr const char* kEditorHeader = "Foto editor";
inline constexpr const char* kEditorStatus = "Photo Editing";
inline constexpr const char* kApplyCaption = "Použít";
inline constexpr const char* kResetCaption = "Obnovit";
inline constexpr const char* kTurnLeftCaption = "90 CCW ";    ///< trailing blank included
inline constexpr const char* kTurnRightCaption = "90 CW";
inline constexpr const char* kProportionLabel = "Rozměry";
inline constexpr const char* kPortraitCaption = "Rozměr na výšku";
inline constexpr const char* kUndoEdit = "Undo Edit";
inline constexpr const char* kUndoCrop = "Undo Crop";

// ---- sliders ---------------------------------------------------------------------------------------

/// The nine track bars, in the order "Obnovit" sets them back to 0. kSliders gives each one's
/// object name.
enum class Slider : int { Brightness, Contrast, Saturation, Hue, Lightness, Red, Green, Blue, Angle };
inline constexpr int kSliderCount = 9;

struct SliderInfo {
    const char* name;        ///< object name of the track bar
    int tab;                 ///< the tab it sits on, which is also the operation it previews
    int min, max;            ///< range; every slider starts at 0
    const char* label;       ///< label, or the left label of a colour-balance bar
    const char* rightLabel;  ///< right label of a colour-balance bar, else ""
};
inline constexpr std::array<SliderInfo, kSliderCount> kSliders{{
    {"EBrid", kTabBasic, -100, 100, "Jas", ""},
    {"ECont", kTabBasic, -100, 100, "Kontrast", ""},
    {"ESat", kTabBasic, -100, 100, "Nasycení", ""},
    {"EHue", kTabHue, -180, 180, "Odstín", ""},
    {"ELight", kTabHue, -100, 100, "Jas", ""},
    {"ERed", kTabColours, -250, 250, "Modrozelená", "Rudá"},
    {"EGreen", kTabColours, -250, 250, "Fialová", "Zelená"},
    {"EBlue", kTabColours, -250, 250, "Žlutá", "Modrá"},
    {"ALV", kTabRotate, -180, 180, "Úhel", ""},
}};
constexpr const SliderInfo& sliderInfo(Slider s) { return kSliders[static_cast<size_t>(s)]; }

// ---- crop proportions (the proportion list `Props` and the portrait box `AsPort`) ----------------

/// One item of the proportion list: the selection's height divided by its width, -1 = free.
struct Proportion {
    const char* caption;
    double landscape;  ///< portrait box off
    double portrait;   ///< portrait box on
};
inline constexpr int kProportionCount = 8;
/// Not all portrait values are the reciprocals of the landscape ones ("Foto 3 x 4" is 0.714 and
/// 1.4): the values are listed as they are shown to the user, not derived from each other.
inline constexpr std::array<Proportion, kProportionCount> kProportions{{
    {"Bezplatný", -1, -1},
    {"Čtverec", 1, 1},
    {"Zlatá střední cesta", 0.618, 1.618},
    {"Foto 9 x 13", 0.69, 1.45},
    {"Foto 2 x 3", 0.667, 1.5},
    {"Foto 3 x 4", 0.714, 1.4},
    {"Standart Monitor", 0.75, 1.34},
    {"Rozměr obrazovky 16:9", 0.5625, 1.78},
}};
/// The aspect ratio (height / width, -1 free) for a proportion list item; nothing for no item (-1)
/// or an index outside the list.
std::optional<double> cropAspectRatio(int item, bool portrait);

// ---- the page's controls ---------------------------------------------------------------------------

struct EditSettings {  // one field per control, with the control's start value
    int tab = kTabBasic;                                          ///< `EditPanel`
    int brightness = 0, contrast = 0, saturation = 0;             ///< `EBrid`, `ECont`, `ESat`
    int hue = 0, lightness = 0;                                   ///< `EHue`, `ELight`
    int red = 0, green = 0, blue = 0;                             ///< `ERed`, `EGreen`, `EBlue`
    int angle = 0;                                                ///< `ALV`, clockwise positive
    int proportion = 0;                                           ///< `Props` item, -1 none
    bool portrait = false;                                        ///< `AsPort`
};
int& sliderValue(EditSettings& s, Slider which);
int sliderValue(const EditSettings& s, Slider which);

/// The angle box (`Angle`) read as a number: the text as a decimal integer (leading blanks and a
/// sign allowed; anything else, or a number beyond int, counts as 0), limited to the angle slider's
/// -180..180. "abc" -> 0, "500" -> 180.
int angleFromText(std::string_view text);

/// The operation tab 0..3 stands for, with the settings' values: AdjustBrightnessContrastSaturation,
/// HSLvar(hue, 0, lightness), IntensityRGBall, or Rotate by -angle (the slider turns clockwise, Rotate
/// counter-clockwise). Other tabs do nothing.
void runTabOperation(Image& img, const EditSettings& s, int tab, bool antialias, Bgr background);

/// The live preview of a slider of `tab` (0..3) as a pure function: the snapshot with that tab's
/// operation, rotation antialiased over the preview's background.
void renderEditPreview(const Image& snapshot, const EditSettings& s, int tab, Bgr background, Image& out);

// ---- the page's preview view -------------------------------------------------------------------------

/// The preview's picture and its one-level snapshot. Every operation run on it first stores the
/// current pixels as the snapshot; restore copies the snapshot back and keeps it.
class EditorPreview {
public:
    /// The preview view's own background (rotation fills with it). The page gives it the main
    /// view's colour at start-up; later changes of the main view's colour do not reach it.
    Bgr background = rgb(255, 255, 255);

    const Image& picture() const { return picture_; }
    const Image& snapshot() const { return snapshot_; }

    /// A copy of `source`, Resample to 220 wide (height in proportion, filter 8), then Contrast(1),
    /// each as a preview operation: the snapshot ends as the 220-pixel copy before Contrast(1).
    void build(const Image& source);
    void restore() { picture_ = snapshot_; }
    template <class Op>
    void run(Op&& op) {
        snapshot_ = picture_;
        op(picture_);
    }

private:
    Image picture_, snapshot_;
};

/// Width of the preview copy.
inline constexpr int kPreviewWidth = 220;

// ---- the crop tab ----------------------------------------------------------------------------------

/// c = Round(W * 0.05) on all four sides: (c, c) to (W - c, H - c), end exclusive, so 1000 x 600
/// gives x 50..950, y 50..550. With a fixed ratio (> 0) still in effect from an earlier visit the
/// height becomes Round(ratio * width), and when that would pass the bottom of the picture the
/// height stops at the bottom and the right edge moves in to Round(height / ratio).
/// On pictures so wide and low that the margins meet (H <= 2c) the rectangle is taken with its
/// corners in order and, where that still leaves no rows or columns, spans the whole side: the
/// crop then never produces an empty or reversed rectangle.
imageops::Selection initialCropSelection(int width, int height, double fixedRatio);

struct CropState {
    /// The main view's selection; exists only while the crop tab is active.
    std::optional<imageops::Selection> selection;
    /// The view's fixed aspect ratio (height / width; <= 0 free). Kept between visits of the tab.
    double aspectRatio = 0;
};

// ---- the page as a whole ---------------------------------------------------------------------------

struct EditorState {
    EditSettings settings;
    std::string angleText = "0";  ///< `Angle`
    EditorPreview preview;
    CropState crop;
};

/// A slider changed to `value` (limited to its range). When its value really changes, the live
/// preview runs: restore, then only this slider's tab operation; the angle slider also writes its
/// value into angleText. Returns whether the value changed (a track bar fires only then).
bool setSlider(EditorState& st, Slider which, int value);

/// "Obnovit": every slider to 0 in the order of Slider (the angle last), each that was not 0
/// firing its live preview once. Proportion, portrait box and selection stay.
void resetSliders(EditorState& st);

/// Build the preview from the working image's current layer (also after Undo / Redo and the image
/// menu commands in the editor mode).
void refreshEditorPreview(EditorState& st, const document::Document& doc);

/// Entering the editor: settle on mode change, reset the sliders, build the preview from layer 0,
/// tab 0, no selection.
void enterEditor(EditorState& st, document::Document& doc);

/// `EditPanel` changed to `tab`. Leaving for a tab other than the crop tab removes the selection
/// (the page restores the view's normal mouse handling); the crop tab makes the initial selection
/// on layer 0 and applies the proportion.
void selectTab(EditorState& st, const document::Document& doc, int tab);
/// `Props` / `AsPort` changed: the proportion is applied again.
void setProportion(EditorState& st, int item);
void setPortrait(EditorState& st, bool portrait);
/// The table value for the current item set as the fixed ratio; no item: nothing changes. It
/// constrains later resizing only; the selection keeps its shape.
void applyProportion(EditorState& st);

/// The selection colour commands are confined to: the crop rectangle while the crop tab is
/// active, else none.
const imageops::Selection* cropScope(const EditorState& st);

/// The document's part of "Použít": "Undo Edit", then the active tab's operation on the
/// working image (rotation without antialiasing over the main view's background). The crop tab
/// records "Undo Crop" a second time (the undo copy is the same picture again) and cuts the working
/// image to `cropSelection` (nothing without one). The base copy is left to the caller.
void applyEdit(document::Document& doc, const EditSettings& s, const std::optional<imageops::Selection>& cropSelection);

/// "Použít": applyEdit, the crop tab also dropping its selection (the page then switches the main
/// view's mouse interaction off); the preview built again; the sliders reset; commit to the base.
void pressApply(EditorState& st, document::Document& doc);
/// The pixels of "Použít" on a copy of the working image (the active tab's operation, or the cut
/// to `cropSelection`), apart from the document steps, so a worker thread can compute them.
Image editedPicture(Image img, const EditSettings& s, const std::optional<imageops::Selection>& cropSelection,
                    Bgr background);
/// applyEdit and pressApply with the pixels computed beforehand by editedPicture.
void commitEdit(document::Document& doc, const EditSettings& s, Image edited);
void commitApply(EditorState& st, document::Document& doc, Image edited);

}  // namespace vx::editor
