// The tutorial overlay: the dimming layer with its hole, the highlight frame over the hole and a
// gold frame around it, the hint box, and the pointing hand. Only the dimming catches the pointer,
// and only outside the hole; everything else lets presses through to the control under the hole.
// While no step is shown the overlay is empty and lets everything through.
#include "content/screens/layout_kit.h"
#include "content/screens/screens.h"
#include "platform/ui/hollow_out_mask.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"
#include "screens/newbie_guide.h"

namespace content {
namespace {
using namespace kit;
using eng::StyleKit;
namespace palette = eng::palette;

// A frame that shows but never catches the pointer (the press test must see the control below).
void Frame(GameObject* o, eng::Color color) { StyleKit::AddSliced(o, StyleKit::Frame(), color)->raycastTarget = false; }

}  // namespace

GameObject* BuildNewGuideScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_NewGuide");
  auto* g = root->AddComponent<NewbieGuide>();

  GameObject* dim = PS_BIND(g, m_HollowOutMask_Obj, Fill, root);
  auto* mask = dim->AddComponent<eng::HollowOutMask>();
  mask->color = {0.02f, 0.03f, 0.08f, 0.72f};
  g->outMask = mask;

  // The gold outer frame around the white highlight; both are sized by each step.
  GameObject* outer = PS_BIND(g, m_PromptTargetMash_Obj, Group, root, {480, 240});
  Frame(outer, {palette::Gold.r, palette::Gold.g, palette::Gold.b, 0.9f});
  GameObject* frame = PS_BIND(g, m_TargetMash_Obj, Group, root, {420, 180});
  Frame(frame, palette::White);
  // A point a little below the highlight, for a drag step whose hand pulls down out of the hole
  // (aiming): steps name it as their second target, "/Canvas/UI_NewGuide/m_TargetMash_Obj/DragEnd".
  Group(frame, "DragEnd", {10, 10}, {0, -90}, kBottom);

  // The hint: a dark plate with one or two lines of text, placed by the highlight for each step.
  GameObject* info = PS_BIND(g, m_Info_Obj, Group, root, {900, 170});
  StyleKit::AddSliced(info, StyleKit::PanelDark(), {1, 1, 1, 0.95f})->raycastTarget = false;
  Shadowed(PS_BIND(g, m_Info_Text, Text, info, "", 54, palette::White, {820, 130}, {0, 4}, kCenter,
                   eng::TextAnchor::MiddleCenter, false));

  // The hand: the object stands where the finger touches; its picture (NewbieGuide::kHandPicture)
  // hangs so that the fingertip is there.
  GameObject* hand = PS_BIND(g, m_Hand_Obj, Group, root, {10, 10});
  Picture(hand, "Picture", StyleKit::Icon("hand_pointer"), {190, 190}, {22, -82})->raycastTarget = false;

  for (GameObject* o : {outer, frame, info, hand}) o->SetActive(false);
  dim->SetActive(false);
  return root;
}

}  // namespace content
