// The menu scene's popups: settings, the age gate and the more-apps frame; and the small pieces
// every menu builder uses.
#include <array>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Audio/ButtonSFX.h"
#include "Scripts/CustomLocalizationText.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Menues/AgePanel.h"
#include "Scripts/Menues/MainScreen.h"
#include "Scripts/Menues/MenuSprites.h"
#include "Scripts/Menues/ParentsCorner.h"
#include "Scripts/Menues/SettingsMenu.h"
#include "Scripts/Menues/WebView.h"
#include "Scripts/Menues/YearSlider.h"
#include "Scripts/Scenes/LayoutDirection.h"
#include "Scripts/Scenes/Menus/MenuBuild.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;
using namespace UiBuild;

namespace MenuBuild {

// A null button, no audio manager, an empty name or a name without a config all end here quietly,
// so the button stays usable but silent. The config is looked up once, while the menu is being
// built, so the audio manager has to exist before any builder runs.
void ClickSound(Button* button, const std::string& sfx) {
  auto* audio = Varnock::Skelby::AudioManager::Instance();
  if (!button || !audio || sfx.empty()) return;
  auto config = audio->GetAudioConfig(sfx);
  if (!config) return;
  // The initializer captures locals by reference, so it is only valid while this AddComponent call
  // is running and must not be stored for later.
  button->gameObject()->AddComponent<Varnock::Skelby::ButtonSFX>([&](Varnock::Skelby::ButtonSFX& s) {
    s.sfx = config;
    s.button = button;
  });
}

// The one anchor point is used for both corners, which keeps the disc at a fixed size wherever the
// parent stretches. Shadow, face and icon are stacked in the order they are made. The child name
// "Icon" is part of the contract: PointsSideways and the switches in BuildSettings find the
// picture by it.
Button* RoundButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, float size, Color color,
                    SpritePtr icon, std::function<void()> onClick, const std::string& sfx) {
  RectTransform* rt = Element(name, parent, anchor, anchor, {0.5f, 0.5f}, pos, {size, size});
  // A soft shadow under the disc makes it read as something to press.
  RectTransform* shadow = Element("Shadow", rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -8}, {size, size});
  // The shadow hangs 8 units below the disc, so it must not take taps or the button would react
  // outside its visible face.
  AddImage(shadow, UiSprites::Disc(192), Color(0.1f, 0.12f, 0.3f, 0.22f))->raycastTarget = false;
  RectTransform* face = Fill("Face", rt);
  Image* faceImage = AddImage(face, UiSprites::Disc(192), color);
  // The inset grows with the button, so the icon keeps its proportion: a size of 130 gives 26, a
  // size of 210 gives 42.
  RectTransform* ic = Fill("Icon", rt, size * 0.2f);
  AddImage(ic, std::move(icon), Color(1, 1, 1, 1))->raycastTarget = false;
  // The button goes on the parent element, which has no image of its own. Shadow and icon are out
  // of raycasts, so the face is what catches the tap for it.
  Button* b = AddButton(rt, std::move(onClick));
  b->targetGraphic = faceImage;
  ClickSound(b, sfx);
  return b;
}

// Marks only the icon, not the whole button, so shadow and face are left alone. A null button or
// one without an "Icon" child passes through unmarked, and the same pointer comes back so that the
// call can wrap RoundButton.
Button* PointsSideways(Button* button) {
  if (auto* icon = button ? dynamic_cast<RectTransform*>(button->transform()->Find("Icon")) : nullptr)
    LayoutDirection::MarkPointing(icon);
  return button;
}

// The text is filled in right away when a language manager exists, and otherwise starts empty. The
// key and the text are also handed to a CustomLocalizationText on the same object. Callers use the
// returned Text to set fitting and alignment.
Text* LocalizedLabel(RectTransform* rt, const std::string& key, float size, Color color, bool bold) {
  Text* t = AddText(rt, "", size, color);
  t->bold = bold;
  if (LanguageManager* lm = LanguageManager::Instance.get()) t->SetText(lm->GetText(key));
  rt->gameObject()->AddComponent<CustomLocalizationText>([&](CustomLocalizationText& c) {
    c.key = key;
    c.text = t;
  });
  return t;
}

namespace {
// Builds a full-size dimmed root with a centred white panel inside it. Hiding the root therefore
// hides both. panelOut is written without a check and must not be null. The root is still active
// on return; each builder here hides its popup once it is filled.
RectTransform* Popup(const std::string& name, RectTransform* canvas, Vector2 size, RectTransform** panelOut) {
  RectTransform* root = Fill(name, canvas);
  AddImage(root, nullptr, kDim);  // also keeps taps from reaching the screen behind
  RectTransform* panel = Element("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  AddImage(panel, UiSprites::RoundedRect(48), Color(1, 1, 1, 1), true);
  *panelOut = panel;
  return root;
}
}  // namespace

// The SettingsMenu component sits on an outer holder that stays active, and only the popup below
// it is switched off. In the other popups here the component sits on the popup root and is
// deactivated with it, so keep the two objects apart when changing this.
SettingsMenu* BuildSettings(RectTransform* canvas) {
  GameObject* holder = GameObject::Create<RectTransform>("SettingsMenu", canvas);
  RectTransform* panel = nullptr;
  RectTransform* popup = Popup("SettingsPopup", static_cast<RectTransform*>(holder->transform()), {980, 700}, &panel);
  // The holder was made without Fill, so it is stretched by hand: corner anchors plus a zero size
  // delta make it match the canvas. The popup fills the holder, so without this it would not cover
  // the screen.
  static_cast<RectTransform*>(holder->transform())->SetAnchors({0, 0}, {1, 1});
  static_cast<RectTransform*>(holder->transform())->SetSizeDelta({0, 0});

  // With stretched anchors the width is relative to the panel: 980 - 280 = 700, which leaves 140
  // on each side. The Close disc reaches 105 in from its corner (40 + 65), so the title stays
  // clear of it.
  RectTransform* titleRt = Element("Title", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-280, 90});
  Text* title = AddText(titleRt, "", 64, kInk);
  title->bold = true;
  title->autoSize = true;
  title->fontSizeMin = 30;
  title->fontSizeMax = 64;
  auto* menu = holder->AddComponent<SettingsMenu>([&](SettingsMenu& s) {
    s.menuContainer = popup->gameObject();
    s.titleText = title;
    s.languages = SettingsMenu::AllLanguages();
    s.soundSprites[0] = MenuSprites::Speaker(true);
    s.soundSprites[1] = MenuSprites::Speaker(false);
    s.musicSprites[0] = MenuSprites::Note(true);
    s.musicSprites[1] = MenuSprites::Note(false);
  });
  // Each click handler holds this Ref and tests it before use, so a tap does nothing once the menu
  // is gone.
  Ref<SettingsMenu> ref(menu);

  RoundButton(
      "Close", panel, {1, 1}, {-40, -40}, 130, kRed, MenuSprites::Cross(),
      [ref] {
        if (SettingsMenu* s = ref.get()) s->CloseButton();
      },
      "Sfx_ButtonBack");

  // The two switches.
  auto toggle = [&](const std::string& name, float x, Color color, SpritePtr icon, const std::string& key,
                    std::function<void()> fn) {
    // The disc's lower edge is at -250 - 105 = -355 and the label begins at -365, so a change of
    // button size has to move the label too.
    Button* b = RoundButton(name, panel, {0.5f, 1}, {x, -250}, 210, color, std::move(icon), std::move(fn),
                            "Sfx_Toggle");
    RectTransform* labelRt = Element("Label", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -365}, {320, 56});
    LocalizedLabel(labelRt, key, 40, kInk, true)->autoSize = true;
    // Hands back the icon's Image so that the menu can swap its sprite. The result of Find is not
    // tested, so this depends on RoundButton naming that child "Icon".
    return b->transform()->Find("Icon")->GetComponent<Image>();
  };
  // Assigned after AddComponent because the button's handler needs the Ref to the finished menu.
  // The sprite passed here is only the starting picture.
  menu->soundImage = toggle("Sound", -190, kOrange, MenuSprites::Speaker(false), "Settings_Sound", [ref] {
    if (SettingsMenu* s = ref.get()) s->SetSound();
  });
  // For grown-ups, small and in the corner across from Close: the way to the parents' corner.
  RoundButton("Parents", panel, {0, 1}, {40, -40}, 110, kGrownUp, MenuSprites::Lock(), [ref] {
    if (SettingsMenu* s = ref.get()) s->OpenParentsCorner();
  });
  menu->musicImage = toggle("Music", 190, kBlue, MenuSprites::Note(false), "Settings_Music", [ref] {
    if (SettingsMenu* s = ref.get()) s->SetMusic();
  });

  // The language carousel: its caption, then the language's own name between two arrows.
  RectTransform* captionRt = Element("LanguageCaption", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {30, 190}, {600, 56});
  Text* caption = AddText(captionRt, "", 40, Color(0.45f, 0.45f, 0.58f, 1));
  caption->autoSize = true;
  caption->fontSizeMax = 40;
  RectTransform* globeRt = Element("Globe", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-300, 190}, {60, 60});
  AddImage(globeRt, MenuSprites::Globe(), Color(0.45f, 0.45f, 0.58f, 1))->raycastTarget = false;
  RectTransform* nameBack = Element("LanguageName", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {480, 120});
  AddImage(nameBack, UiSprites::RoundedRect(40), Color(0.92f, 0.95f, 1.0f, 1), true)->raycastTarget = false;
  // With wrapping off and a size range of 24 to 52, a long language name shrinks on its single
  // line instead of breaking inside the plate.
  Text* langName = AddText(Fill("Text", nameBack, 14), "", 52, kInk);
  langName->bold = true;
  langName->autoSize = true;
  langName->fontSizeMin = 24;
  langName->fontSizeMax = 52;
  langName->wordWrapping = false;
  // The arrows line up with the name plate: it starts at 50 and is 120 high, so its middle is at
  // 110. The plate ends 240 from the centre and the arrow begins at 330 - 65 = 265, which leaves a
  // gap of 25.
  PointsSideways(RoundButton("PrevLanguage", panel, {0.5f, 0}, {-330, 110}, 130, kGreen,
                             MenuSprites::Chevron(MenuSprites::Pointing::Left), [ref] {
                               if (SettingsMenu* s = ref.get()) s->PrevLanguage();
                             }));
  PointsSideways(RoundButton("NextLanguage", panel, {0.5f, 0}, {330, 110}, 130, kGreen,
                             MenuSprites::Chevron(MenuSprites::Pointing::Right), [ref] {
                               if (SettingsMenu* s = ref.get()) s->NextLanguage();
                             }));
  // Both texts were created empty; the menu reaches them through these two fields, the caption in
  // one and the language's own name in the other.
  menu->languageText = caption;
  menu->languageNameText = langName;
  popup->gameObject()->SetActive(false);
  return menu;
}

// One index ties everything together: row i takes label i, passes Row value i to Step and stores
// its text in values[i]. The label table, the Row enum and the values array must therefore keep
// the same order.
ParentsCorner* BuildParentsCorner(RectTransform* canvas) {
  RectTransform* panel = nullptr;
  RectTransform* root = Popup("ParentsCorner", canvas, {1240, 860}, &panel);
  RectTransform* titleRt = Element("Title", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -34}, {-300, 84});
  Text* title = LocalizedLabel(titleRt, "Parents_Title", 58, kInk, true);
  title->autoSize = true;
  title->fontSizeMin = 28;
  title->fontSizeMax = 58;
  auto* corner = root->gameObject()->AddComponent<ParentsCorner>(
      [&](ParentsCorner& c) { c.container = root->gameObject(); });
  Ref<ParentsCorner> ref(corner);
  RoundButton(
      "Close", panel, {1, 1}, {-40, -40}, 120, kRed, MenuSprites::Cross(),
      [ref] {
        if (ParentsCorner* c = ref.get()) c->Close();
      },
      "Sfx_ButtonBack");

  // A row each: what it is on the left, its value on a button on the right.
  constexpr std::array<const char*, ParentsCorner::kRows> kLabels{
      "Parents_Motion", "Parents_LeftHanded", "Parents_HintDelay", "Parents_Voices", "Parents_Objects"};
  // Rows are 112 high at a pitch of 132, so 20 stays free between them. The fifth row starts at
  // -170 - 4 * 132 = -698 and ends at -810, inside the 860 panel. A sixth would end at -942 and
  // need a taller panel.
  const float rowHeight = 132;
  for (int i = 0; i < ParentsCorner::kRows; ++i) {
    float y = -170 - rowHeight * static_cast<float>(i);
    RectTransform* row = Element("Row" + std::to_string(i), panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-100, 112});
    AddImage(row, UiSprites::RoundedRect(36), Color(0.93f, 0.95f, 1.0f, 1), true)->raycastTarget = false;
    // The row is 1240 - 100 = 1140 wide, so the label runs from 36 to 736. The value button covers
    // 784 to 1124, which leaves 48 between them.
    RectTransform* labelRt = Element("Label", row, {0, 0}, {1, 1}, {0, 0.5f}, {36, 0}, {-440, -16});
    Text* label = LocalizedLabel(labelRt, kLabels[static_cast<size_t>(i)], 44, kInk, true);
    label->autoSize = true;
    label->fontSizeMin = 22;
    label->fontSizeMax = 44;
    label->alignment = TextAnchor::MiddleLeft;
    RectTransform* valueRt = Element("Value", row, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0}, {340, 92});
    Image* face = AddImage(valueRt, UiSprites::RoundedRect(46), kBlue, true);
    Text* value = AddText(Fill("Text", valueRt, 10), "", 44, Color(1, 1, 1, 1));
    value->bold = true;
    value->autoSize = true;
    value->fontSizeMin = 20;
    value->fontSizeMax = 44;
    value->wordWrapping = false;
    // Copied into a local so that each handler captures its own row by value; the loop counter is
    // gone by the time a button is pressed.
    auto which = static_cast<ParentsCorner::Row>(i);
    Button* b = AddButton(valueRt, [ref, which] {
      if (ParentsCorner* c = ref.get()) c->Step(which);
    });
    b->targetGraphic = face;
    ClickSound(b, "Sfx_Toggle");
    corner->values[static_cast<size_t>(i)] = value;
  }
  root->gameObject()->SetActive(false);
  return corner;
}

// The parts are made from the inside out: year texts, then the slider that holds them, then the
// AgePanel that holds the slider. Unlike in the parents' corner, the container handed over is the
// inner panel and not the dimmed root.
AgePanel* BuildAgePanel(RectTransform* canvas) {
  RectTransform* panel = nullptr;
  RectTransform* root = Popup("AgePanel", canvas, {900, 760}, &panel);
  RectTransform* titleRt = Element("Title", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -34}, {-260, 80});
  Text* title = LocalizedLabel(titleRt, "AgeGate_Title", 58, kInk, true);
  title->autoSize = true;
  title->fontSizeMax = 58;
  RectTransform* questionRt = Element("Question", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -120}, {-120, 64});
  Text* question = LocalizedLabel(questionRt, "AgeGate_Question", 40, Color(0.4f, 0.4f, 0.52f, 1));
  question->autoSize = true;
  question->fontSizeMax = 40;

  // The wheel: three rows, the middle one selected.
  const float row = 110;
  RectTransform* wheel = Element("Wheel", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-40, -10}, {380, row * 3});
  AddImage(wheel, UiSprites::RoundedRect(36), Color(0.93f, 0.95f, 1.0f, 1), true);
  RectTransform* band = Element("Selected", wheel, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, row - 10});
  AddImage(band, UiSprites::RoundedRect(30), Color(1.0f, 0.86f, 0.45f, 1), true)->raycastTarget = false;
  // The mask cuts off rows that move past the wheel's edge. The window is made after the yellow
  // band, so the years are drawn on top of it.
  RectTransform* window = Fill("Window", wheel);
  window->gameObject()->AddComponent<RectMask2D>();
  RectTransform* column = Element("Years", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {380, row * 3});
  std::vector<Ref<Text>> labels;
  for (int i = 0; i < 3; ++i) {
    // Rows start at 0, -110 and -220 from the top of a 330 high column. Row 1 thus lies exactly
    // behind the centred band, which is why it gets the large dark style. The labels list keeps
    // this order from top to bottom.
    RectTransform* l = Element("Year" + std::to_string(i), column, {0, 1}, {1, 1}, {0.5f, 1}, {0, -row * i}, {0, row});
    Text* t = AddText(l, "", i == 1 ? 72 : 52, i == 1 ? kInk : Color(0.55f, 0.56f, 0.66f, 1));
    t->bold = i == 1;
    labels.emplace_back(t);
  }
  auto* slider = wheel->gameObject()->AddComponent<YearSlider>([&](YearSlider& y) {
    y.container = column;
    y.texts = labels;
  });
  auto* gate = root->gameObject()->AddComponent<AgePanel>([&](AgePanel& a) {
    a.container = panel;
    a.yearSlider = slider;
  });
  Ref<AgePanel> ref(gate);
  // Up and Down sit at 70 and -90, evenly around the wheel's centre at -10. Both call the
  // AgePanel, which holds the slider, and not the slider itself.
  RoundButton("Up", panel, {0.5f, 0.5f}, {260, 70}, 120, kBlue, MenuSprites::Chevron(MenuSprites::Pointing::Up), [ref] {
    if (AgePanel* a = ref.get()) a->Up();
  });
  RoundButton("Down", panel, {0.5f, 0.5f}, {260, -90}, 120, kBlue, MenuSprites::Chevron(MenuSprites::Pointing::Down),
              [ref] {
                if (AgePanel* a = ref.get()) a->Down();
              });
  RoundButton(
      "Close", panel, {1, 1}, {-40, -40}, 120, kRed, MenuSprites::Cross(),
      [ref] {
        if (AgePanel* a = ref.get()) a->Close();
      },
      "Sfx_ButtonBack");
  RectTransform* okRt = Element("Ok", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {320, 120});
  Image* okFace = AddImage(okRt, UiSprites::RoundedRect(56), kGreen, true);
  Text* okText = LocalizedLabel(Fill("Text", okRt, 10), "AgeGate_Ok", 56, Color(1, 1, 1, 1), true);
  okText->autoSize = true;
  okText->fontSizeMax = 56;
  Button* ok = AddButton(okRt, [ref] {
    if (AgePanel* a = ref.get()) a->Ok();
  });
  ok->targetGraphic = okFace;
  ClickSound(ok, "Sfx_Button");
  root->gameObject()->SetActive(false);
  return gate;
}

// There is no separate component for this panel: the MainScreen receives the objects in its own
// fields, and the Close button calls back into it through a Ref.
void BuildMoreApps(RectTransform* canvas, MainScreen& main) {
  RectTransform* root = Fill("MoreAppsPanel", canvas);
  AddImage(root, nullptr, kDim);
  RectTransform* frame = Element("Frame", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {1500, 900});
  AddImage(frame, UiSprites::RoundedRect(48), Color(0.96f, 0.97f, 1.0f, 1), true);
  // The area is 1440 by 760 in the 1500 by 900 frame. Shifted down by 40, it leaves 110 at the top
  // and 30 at the bottom, so it begins 10 below the title, which ends at 100.
  RectTransform* area = Element("WebViewRect", frame, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -40}, {-60, -140});
  RectTransform* titleRt = Element("Title", frame, {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-300, 80});
  LocalizedLabel(titleRt, "Menu_MoreApps", 52, kInk, true)->autoSize = true;
  Ref<MainScreen> ref(&main);
  RoundButton(
      "Close", frame, {1, 1}, {-40, -40}, 130, kRed, MenuSprites::Cross(),
      [ref] {
        if (MainScreen* m = ref.get()) m->CloseMoreApps();
      },
      "Sfx_ButtonBack");

  // What the view shows on the desktop: the page is in the system browser.
  RectTransform* tpl = TemplateElement("WebView", {100, 100});
  AddImage(tpl, UiSprites::RoundedRect(36), Color(1, 1, 1, 1), true);
  RectTransform* globe = Element("Globe", tpl, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {260, 260});
  AddImage(globe, UiSprites::Disc(192), kBlue)->raycastTarget = false;
  AddImage(Fill("Icon", globe, 40), MenuSprites::Globe(), Color(1, 1, 1, 1))->raycastTarget = false;
  RectTransform* addressRt = Element("Address", tpl, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -130}, {-80, 60});
  Text* address = AddText(addressRt, "", 34, Color(0.4f, 0.42f, 0.55f, 1));
  address->autoSize = true;
  address->fontSizeMax = 34;
  // An address is shown letter for letter; with rich text on, angle brackets in it could be read
  // as markup.
  address->richText = false;
  address->wordWrapping = false;
  tpl->gameObject()->AddComponent<WebView>([&](WebView& w) { w.addressText = address; });

  main.moreAppsPanel = root->gameObject();
  main.objWebView = tpl->gameObject();
  main.parentWebView = frame;
  main.webViewRect = area;
  root->gameObject()->SetActive(false);
}

}  // namespace MenuBuild
