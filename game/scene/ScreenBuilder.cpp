/*
 * Builds the game screen as a tree of nodes and returns references to the parts its caller needs.
 * BuildScreen makes MainUI first, because the press handlers created later hold a reference to it,
 * then adds the canvas children from back to front: the floating panels, the hud, the two windows
 * and the sale labels. The helpers fill in fields of MainUI, BuyButtonsPanel and ScreenWidgets as
 * they go, so the order of the calls also decides the order of the widget lists.
 */
#include "game/scene/ScreenBuilder.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/board/MergeData.h"
#include "game/scene/ScreenConfig.h"
#include "game/scene/WidgetParts.h"
#include "game/ui/BuyButtonData.h"
#include "game/ui/BuyButtonReason.h"
#include "game/ui/BuyButtonsPanel.h"
#include "game/ui/FinishUnitSellPanel.h"
#include "game/ui/HudColumn.h"
#include "game/ui/InfoPanels.h"
#include "game/ui/IslandProgress.h"
#include "game/ui/LevelCompleteReward.h"
#include "game/ui/TutorialHint.h"

#include <string>

namespace dh {

namespace {

// Layout in canvas units of the portrait reference. The margins keep every button clear
// of notches, status bars and home indicators; buttons are far wider than a fingertip.
constexpr float SAFE_TOP = 150.0f;
constexpr float SIDE = 40.0f;
constexpr float TOP_ROW_HEIGHT = 110.0f;
// The top-right corner stays free for a round button of a fingertip's size.
constexpr float CORNER_BUTTON = 140.0f;
constexpr Vec2 LEVEL_SIZE{290.0f, TOP_ROW_HEIGHT};
constexpr Vec2 MONEY_SIZE{440.0f, TOP_ROW_HEIGHT};
constexpr Vec2 PROGRESS_SIZE{1000.0f, 64.0f};
constexpr Vec2 HINT_SIZE{1000.0f, 76.0f};
constexpr float SAFE_BOTTOM = 110.0f;
constexpr float GAP = 16.0f;
constexpr float BAR_WIDTH = 1040.0f;
// Captions at 14 points on a phone 390 points wide: 14 / 390 of the 1080-unit width.
constexpr float CAPTION_FONT = 39.0f;
// Four buttons and three gaps fill the bar exactly: (1040 - 48) / 4 = 248, and 4 * 248 + 48 =
// 1040. A fifth unit button would run past the bar's right end.
constexpr Vec2 UNIT_BUTTON_SIZE{(BAR_WIDTH - 3.0f * GAP) / 4.0f, 260.0f};
// Two to a bar: (1040 - 16) / 2 = 512, so one button at each end leaves a single gap between them.
constexpr Vec2 WIDE_BUTTON_SIZE{(BAR_WIDTH - GAP) / 2.0f, 200.0f};
constexpr Vec2 WINDOW_BUTTON_SIZE{560.0f, 190.0f};
constexpr Vec2 WINDOW_PANEL_SIZE{880.0f, 620.0f};
// The height has to hold the title, four reward lines and the button. The lines end 270 + 4 * 84 =
// 606 below the panel's top, and the button begins 980 - 70 - 190 = 720 below it.
constexpr Vec2 REWARD_PANEL_SIZE{880.0f, 980.0f};
constexpr float REWARD_LINE = 84.0f; // canvas units from line to line
constexpr Color REWARD_TOTAL_COLOR = Color::Hex(0xffd700);

constexpr Color START_COLOR = Color::Hex(0x3cb44b);
constexpr Color SALE_LABEL_COLOR = Color::Hex(0xffd700);
constexpr Color BAR_BACK_COLOR = Color(0.1f, 0.1f, 0.1f, 0.7f);
constexpr Color BAR_FILL_COLOR = Color::Hex(0x5cd65c);
constexpr Color UNIT_PANEL_COLOR = Color(0.0f, 0.0f, 0.0f, 0.45f);
constexpr Color SAIL_COVER_COLOR = Color(0.0f, 0.0f, 0.0f, 0.4f);

// What the buy buttons have in common: BuildBuyButton copies both colour sets into each button,
// and `moneyIcon` names the coin picture beside the price.
struct BuyButtonLooks {
    BuyButtonData active;
    BuyButtonData inactive;
    std::string moneyIcon;
};

// The parts every buy button has: back, inner back, caption, kind icon, money icon and
// price. Hidden until the panel or the controller shows it.
template <class T> T& BuildBuyButton(SceneNode& parent, const std::string& name, Vec2 size,
                                     const ScreenButtonTexts& texts, const BuyButtonLooks& looks,
                                     const std::string& boardFull = {}) {
    SceneNode& node = parent.CreateChild(name);
    node.SetActive(false);
    // Every buy button starts at its parent's bottom-left corner. BuildMergeWindow then moves the
    // unit buttons along their bar, while the boat and upgrade buttons stay here.
    Place(node, {0.0f, 0.0f}, {0.0f, 0.0f}, size);
    T& buy = node.AddComponent<T>();
    Image& back = AddImage(node, looks.active.back, "button_back");
    Button& button = node.AddComponent<Button>();
    // The colour sets alone show whether the button can be pressed.
    button.SetDisabledColor(Color::White());
    buy.button = Ref<Button>(button);
    buy.back = Ref<Image>(back);

    SceneNode& inner = node.CreateChild("Back2");
    Fill(inner, 10.0f);
    buy.back2 = Ref<Image>(AddImage(inner, looks.active.back2, "button_inner"));

    SceneNode& caption = node.CreateChild("Caption");
    Place(caption, {0.5f, 1.0f}, {0.5f, 1.0f}, {size.x - 12.0f, 56.0f}, {0.0f, -14.0f});
    buy.buttonText = Ref<Text>(AddText(caption, texts.caption, CAPTION_FONT, looks.active.buttonText));

    // With no icon name there is no icon node either, and `buy.icon` is left unset.
    if (!texts.icon.empty()) {
        SceneNode& icon = node.CreateChild("Icon");
        Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {100.0f, 100.0f}, {0.0f, 8.0f});
        buy.icon = Ref<Image>(AddImage(icon, looks.active.icon, texts.icon));
    }

    // Coin and price hang on one node, so that both can be switched together when the board-full
    // text takes their place.
    SceneNode& priceGroup = node.CreateChild("PriceGroup");
    Fill(priceGroup);
    SceneNode& coin = priceGroup.CreateChild("MoneyIcon");
    // The coin's right edge lies 34 left of the button's middle and the price's left edge 26 left
    // of it, which leaves 8 units between them however wide the button is.
    Place(coin, {0.5f, 0.0f}, {1.0f, 0.0f}, {44.0f, 44.0f}, {-34.0f, 20.0f});
    buy.moneyIcon = Ref<Image>(AddImage(coin, looks.active.moneyIcon, looks.moneyIcon));

    SceneNode& price = priceGroup.CreateChild("Price");
    Place(price, {0.5f, 0.0f}, {0.0f, 0.0f}, {120.0f, 56.0f}, {-26.0f, 14.0f});
    Text& priceText = AddText(price, "0", 40.0f, looks.active.priceText);
    priceText.SetAlignment(TextAlignment::MiddleLeft);
    buy.priceText = Ref<Text>(priceText);

    // The unit buttons pass this text; the boat and upgrade buttons leave it empty and so get
    // neither the component nor the extra line.
    if (!boardFull.empty()) {
        BuyButtonReason& reason = node.AddComponent<BuyButtonReason>();
        reason.priceGroup = Ref<SceneNode>(priceGroup);
        SceneNode& full = node.CreateChild("BoardFull");
        Place(full, {0.5f, 0.0f}, {0.5f, 0.0f}, {size.x - 12.0f, 56.0f}, {0.0f, 14.0f});
        reason.boardFull = Ref<Text>(AddText(full, boardFull, CAPTION_FONT, BuyButtonReason::BOARD_FULL));
        full.SetActive(false);
    }

    // The parts above were coloured from the active set; both sets are stored so that the button
    // can change between them later.
    buy.active = looks.active;
    buy.inactive = looks.inactive;
    return buy;
}

// A dimmed full-screen window with a title and one button; hidden until the island calls for it.
SceneNode& BuildWindow(SceneNode& canvas, const std::string& name, const std::string& buttonName,
                       const ScreenWindowTexts& texts, Ref<MainUI> ui, void (MainUI::*onClick)(),
                       Vec2 panelSize = WINDOW_PANEL_SIZE) {
    SceneNode& window = canvas.CreateChild(name);
    window.SetActive(false);
    Fill(window);
    // Catches every press, so that nothing under the window reacts while it is up.
    AddImage(window, WINDOW_DIM);

    SceneNode& panel = window.CreateChild("Panel");
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, panelSize);
    AddImage(panel, WINDOW_PANEL_COLOR, "window_back");

    SceneNode& title = panel.CreateChild("Title");
    Place(title, {0.5f, 1.0f}, {0.5f, 1.0f}, {panelSize.x - 60.0f, 200.0f}, {0.0f, -60.0f});
    AddText(title, texts.title, 84.0f);

    SceneNode& buttonNode = panel.CreateChild(buttonName);
    Place(buttonNode, {0.5f, 0.0f}, {0.5f, 0.0f}, WINDOW_BUTTON_SIZE, {0.0f, 70.0f});
    // The handler keeps its own copies of the reference and the method pointer, which lets one
    // builder serve both windows. The reference is tested at the press, not here, so a press does
    // nothing when it is empty.
    AddCaptionButton(buttonNode, WINDOW_BUTTON_COLOR, texts.button, 64.0f).OnClick().Add([ui, onClick] {
        if (ui)
            (ui.Get()->*onClick)();
    });
    return window;
}

// The pay of the level between the window's title and its button.
void BuildReward(SceneNode& window, const ScreenConfig& config) {
    // Depends on the child name "Panel" that BuildWindow gives; without that child the window
    // keeps its title and button but gets no reward lines. The window must have been built with
    // REWARD_PANEL_SIZE, because the widths and rows below are measured for it.
    SceneNode* panel = window.FindChild("Panel");
    if (!panel)
        return;
    LevelCompleteReward& reward = window.AddComponent<LevelCompleteReward>();
    // Row 0 starts 270 below the panel's top, just under the title, which ends at 60 + 200 = 260.
    // Each further row lies 84 lower, so row 3 starts at 522.
    auto line = [&](const char* name, int row, float font, Color color) {
        SceneNode& node = panel->CreateChild(name);
        Place(node, {0.5f, 1.0f}, {0.5f, 1.0f}, {REWARD_PANEL_SIZE.x - 80.0f, REWARD_LINE},
              {0.0f, -270.0f - REWARD_LINE * static_cast<float>(row)});
        return Ref<Text>(AddText(node, "", font, color));
    };
    reward.islandLine = line("IslandPay", 0, 50.0f, TEXT_COLOR);
    reward.saleLine = line("SalePay", 1, 50.0f, TEXT_COLOR);
    reward.totalLine = line("TotalPay", 2, 66.0f, REWARD_TOTAL_COLOR);
    reward.nextLine = line("NextUnlock", 3, 46.0f, TEXT_COLOR);
    reward.islandFormat = config.texts.islandPay;
    reward.saleFormat = config.texts.salePay;
    reward.totalFormat = config.texts.total;
    reward.nextFormat = config.texts.unlocksNext;
    reward.nextMiner = config.texts.unlockMiner;
    reward.nextBoat = config.texts.unlockBoat;
    reward.coinSprite = config.moneyIcon;
}

// The pivot is the label's middle, so a position given to it is where the text is centred.
Template SaleLabelTemplate() {
    return Template{"SaleLabel", [](SceneNode& root) {
                        Place(root, {0.0f, 0.0f}, {0.5f, 0.5f}, {260.0f, 90.0f});
                        AddText(root, "+0", 60.0f, SALE_LABEL_COLOR);
                    }};
}

// The pivot is the middle of the lower edge, so the panel stands on the position it is given and
// grows upward from it. Its size is in screen pixels, because BuildInfoPanels puts it under a
// canvas of constant pixel size.
Template BarPanelTemplate() {
    return Template{"InfoPanel", [](SceneNode& root) {
                        InfoPanel& panel = root.AddComponent<InfoPanel>();
                        panel.rectTransform =
                            Ref<RectTransform>(Place(root, {0.0f, 0.0f}, {0.5f, 0.0f}, {140.0f, 22.0f}));
                        // Panels float over the board: they never take a press meant for it.
                        AddImage(root, BAR_BACK_COLOR).SetRaycastTarget(false);
                        SceneNode& fill = root.CreateChild("Fill");
                        RectTransform& fillRect = Fill(fill, 3.0f);
                        AddImage(fill, BAR_FILL_COLOR).SetRaycastTarget(false);
                        Slider& slider = root.AddComponent<Slider>();
                        // Slider and fill are made under the same root, so each panel built from
                        // the template moves its own bar.
                        slider.SetFillRect(&fillRect);
                        panel.slider = Ref<Slider>(slider);
                    }};
}

// Stands on its position like the bar panel, but is 56 high instead of 22 to make room for a line
// of text, which fills the whole plate.
Template UnitPanelTemplate() {
    return Template{"UnitPanel", [](SceneNode& root) {
                        UnitPanel& panel = root.AddComponent<UnitPanel>();
                        panel.rectTransform =
                            Ref<RectTransform>(Place(root, {0.0f, 0.0f}, {0.5f, 0.0f}, {140.0f, 56.0f}));
                        AddImage(root, UNIT_PANEL_COLOR).SetRaycastTarget(false);
                        SceneNode& label = root.CreateChild("Text");
                        Fill(label);
                        panel.text = Ref<Text>(AddText(label, "0/0", CAPTION_FONT));
                    }};
}

// Under every other widget, in screen pixels.
void BuildInfoPanels(SceneNode& canvas) {
    SceneNode& node = canvas.CreateChild("InfoPanels");
    // A canvas of its own inside the main one; without it the panels would follow the main
    // canvas's scaling and their sizes would no longer be pixels.
    node.AddComponent<Canvas>().SetScaling(CanvasScaling::ConstantPixelSize);
    InfoPanels& panels = node.AddComponent<InfoPanels>();
    // Only the templates are stored here, so the two parent nodes below start with no panels in
    // them.
    panels.prefab = BarPanelTemplate();
    panels.prefabUnit = UnitPanelTemplate();
    panels.dynamicParent = Ref<SceneNode>(node.CreateChild("Dynamic"));
    panels.staticParent = Ref<SceneNode>(node.CreateChild("Static"));
}

// Over every other widget, in screen pixels, so that the labels rise over the
// level-complete window.
void BuildSalePanel(SceneNode& canvas) {
    SceneNode& node = canvas.CreateChild("FinishUnitSellPanel");
    node.AddComponent<Canvas>().SetScaling(CanvasScaling::ConstantPixelSize);
    node.AddComponent<FinishUnitSellPanel>().textPrfab = SaleLabelTemplate();
}

Ref<Text> BuildMoneyCounter(SceneNode& canvas, const ScreenConfig& config) {
    SceneNode& money = canvas.CreateChild("MoneyText");
    // Between the level on the left and the free corner on the right.
    const float middle = 0.5f * (SIDE + LEVEL_SIZE.x - CORNER_BUTTON - SIDE);
    // The free stretch of the 1080-unit row runs from 40 + 290 = 330 to 1080 - 140 - 40 = 900. Its
    // centre, 615, is 75 right of the screen's middle, which is what `middle` comes to. The
    // counter then covers 395 to 835, with 65 units free on each side.
    Place(money, {0.5f, 1.0f}, {0.5f, 1.0f}, MONEY_SIZE, {middle, -SAFE_TOP});
    Ref<Text> text(AddText(money, "0", 72.0f));
    SceneNode& coin = money.CreateChild("Coin");
    Place(coin, {0.0f, 0.5f}, {0.0f, 0.5f}, {90.0f, 90.0f}, {30.0f, 0.0f});
    AddImage(coin, Color::White(), config.moneyIcon).SetRaycastTarget(false);
    return text;
}

// The level's number in the top-left corner and the island's bar under the top row.
void BuildIslandProgress(SceneNode& canvas, const ScreenConfig& config, ScreenWidgets& widgets) {
    SceneNode& level = canvas.CreateChild("LevelText");
    Place(level, {0.0f, 1.0f}, {0.0f, 1.0f}, LEVEL_SIZE, {SIDE, -SAFE_TOP});
    AddImage(level, UNIT_PANEL_COLOR, "button_inner").SetRaycastTarget(false);
    SceneNode& levelLine = level.CreateChild("Text");
    Fill(levelLine, 10.0f);
    Text& levelText = AddText(levelLine, "", 54.0f);

    SceneNode& progress = canvas.CreateChild("IslandProgress");
    // The top row ends at 150 + 110 = 260, so the bar begins 18 under it at 278 and ends at 342.
    Place(progress, {0.5f, 1.0f}, {0.5f, 1.0f}, PROGRESS_SIZE, {0.0f, -(SAFE_TOP + TOP_ROW_HEIGHT + 18.0f)});
    AddImage(progress, BAR_BACK_COLOR, "button_inner").SetRaycastTarget(false);
    SceneNode& fill = progress.CreateChild("Fill");
    RectTransform& fillRect = Fill(fill, 6.0f);
    AddImage(fill, BAR_FILL_COLOR, "button_inner").SetRaycastTarget(false);
    Slider& slider = progress.AddComponent<Slider>();
    slider.SetFillRect(&fillRect);
    // The bar starts full while both captions start empty; IslandProgress gets the texts' formats
    // below to fill them in.
    slider.SetValueWithoutNotify(1.0f);
    SceneNode& leftLine = progress.CreateChild("Text");
    Fill(leftLine);
    Text& leftText = AddText(leftLine, "", 42.0f);

    IslandProgress& shown = progress.AddComponent<IslandProgress>();
    shown.levelText = Ref<Text>(levelText);
    shown.leftText = Ref<Text>(leftText);
    shown.bar = Ref<Slider>(slider);
    shown.levelFormat = config.texts.level;
    shown.leftFormat = config.texts.islandLeft;
    widgets.topWidgets.push_back(Ref<SceneNode>(level));
    widgets.topWidgets.push_back(Ref<SceneNode>(progress));
}

// The tutorial's line under the island's bar; its place is kept clear of the deck
// whether it shows or not, so the camera never moves for it.
void BuildTutorialHint(SceneNode& canvas, const ScreenConfig& config, ScreenWidgets& widgets) {
    SceneNode& node = canvas.CreateChild("TutorialHint");
    // Begins 14 under the island's bar: 150 + 110 + 18 + 64 + 14 = 356, and ends at 432. The 18
    // repeats the offset used to place that bar, so the two must be changed together.
    Place(node, {0.5f, 1.0f}, {0.5f, 1.0f}, HINT_SIZE,
          {0.0f, -(SAFE_TOP + TOP_ROW_HEIGHT + 18.0f + PROGRESS_SIZE.y + 14.0f)});
    SceneNode& panel = node.CreateChild("Panel");
    Fill(panel);
    AddImage(panel, UNIT_PANEL_COLOR, "button_inner").SetRaycastTarget(false);
    SceneNode& line = panel.CreateChild("Text");
    Fill(line, 8.0f);
    // The component sits on the outer node and only the panel inside is switched off, so hiding
    // the line does not switch off the component that has to show it again.
    TutorialHint& hint = node.AddComponent<TutorialHint>();
    hint.panel = Ref<SceneNode>(panel);
    hint.text = Ref<Text>(AddText(line, "", 42.0f));
    // The order is part of the data: start, buy, merge, again. The lines carry no key, so a line's
    // position is all that tells it from the others.
    hint.lines = {config.texts.tutorialStart, config.texts.tutorialBuy, config.texts.tutorialMerge,
                  config.texts.tutorialAgain};
    panel.SetActive(false);
    widgets.topWidgets.push_back(Ref<SceneNode>(node));
}

void BuildMergeWindow(SceneNode& canvas, const ScreenConfig& config, const MergeData& catalogue, MainUI& ui,
                      BuyButtonsPanel& panel, ScreenWidgets& widgets) {
    // Each handler copies this reference instead of holding the `ui` parameter, so it can test for
    // MainUI when the press comes.
    Ref<MainUI> uiRef(ui);
    // Loaded once for the whole window and passed to each buy button, so the two files are not
    // read again per button.
    BuyButtonLooks looks{BuyButtonData::Load("buybuttons/active.json"),
                         BuyButtonData::Load("buybuttons/inactive.json"), config.moneyIcon};

    // No graphic of its own: the board under it stays free for dragging.
    SceneNode& window = canvas.CreateChild("MergeWindow");
    window.SetActive(false);
    ui.mergeWindow = Ref<SceneNode>(window);

    SceneNode& buyBar = window.CreateChild("BuyBar");
    // Measured from the bottom of the screen, this bar spans 110 to 370 and the action bar above
    // it 386 to 586.
    Place(buyBar, {0.5f, 0.0f}, {0.5f, 0.0f}, {BAR_WIDTH, UNIT_BUTTON_SIZE.y}, {0.0f, SAFE_BOTTOM});
    widgets.bottomWidgets.push_back(Ref<SceneNode>(buyBar));
    // Left edge of the next button: 0, 264, 528 and 792 for four buttons, the last ending at 792 +
    // 248 = 1040, the bar's full width.
    float x = 0.0f;
    for (const ScreenButtonTexts& texts : config.unitButtons) {
        auto& unit = BuildBuyButton<BuyButtonUnit>(buyBar, "BuyUnit" + texts.id, UNIT_BUTTON_SIZE, texts,
                                                   looks, config.texts.boardFull);
        unit.Node().GetComponent<RectTransform>()->SetAnchoredPosition({x, 0.0f});
        x += UNIT_BUTTON_SIZE.x + GAP;
        unit.id = texts.id;
        unit.data = catalogue.GetUnitParamsData(texts.id, 0);
        // The id is copied into the handler, because `texts` belongs to the caller's config and
        // need not last as long as the button.
        unit.button->OnClick().Add([uiRef, id = texts.id] {
            if (uiRef)
                uiRef->BuyUnit(id);
        });
        panel.buyButtonUnits.push_back(Ref<BuyButtonUnit>(unit));
    }

    SceneNode& actionBar = window.CreateChild("ActionBar");
    Place(actionBar, {0.5f, 0.0f}, {0.5f, 0.0f}, {BAR_WIDTH, WIDE_BUTTON_SIZE.y},
          {0.0f, SAFE_BOTTOM + UNIT_BUTTON_SIZE.y + GAP});
    widgets.bottomWidgets.push_back(Ref<SceneNode>(actionBar));

    // The next-boat and upgrade buttons share one place: at most one of them shows.
    auto& boat = BuildBuyButton<BuyButtonBoat>(actionBar, "NextBoatButton", WIDE_BUTTON_SIZE,
                                               config.nextBoatButton, looks);
    boat.button->OnClick().Add([uiRef] {
        if (uiRef)
            uiRef->BuyBoat();
    });
    SceneNode& picture = boat.Node().CreateChild("BoatUnitImage");
    Place(picture, {1.0f, 0.5f}, {1.0f, 0.5f}, {120.0f, 120.0f}, {-24.0f, 0.0f});
    // The first picture is the starting one, so `config.nextBoatPictures` must hold at least one
    // entry by now. The whole list goes to the panel for later changes.
    panel.boatUnitImage = Ref<Image>(AddImage(picture, Color::White(), config.nextBoatPictures.front()));
    panel.unitBoats = config.nextBoatPictures;
    panel.buyButtonBoat = Ref<BuyButtonBoat>(boat);
    ui.buyBoatButton = Ref<SceneNode>(boat.Node());

    auto& upgrade = BuildBuyButton<BuyButtonUpgrade>(actionBar, "UpgradeButton", WIDE_BUTTON_SIZE,
                                                     config.upgradeButton, looks);
    upgrade.button->OnClick().Add([uiRef] {
        if (uiRef)
            uiRef->UpgradeBoat();
    });
    panel.buyButtonUpgrade = Ref<BuyButtonUpgrade>(upgrade);
    ui.upgradeBoatButton = Ref<SceneNode>(upgrade.Node());

    SceneNode& start = actionBar.CreateChild("StartButton");
    // Anchored to the bar's right end, it covers 528 to 1040, while the boat and upgrade buttons
    // at the left end cover 0 to 512. It can therefore show beside either of them.
    Place(start, {1.0f, 0.0f}, {1.0f, 0.0f}, WIDE_BUTTON_SIZE);
    AddCaptionButton(start, START_COLOR, config.startButton.caption, 72.0f).OnClick().Add([uiRef] {
        if (uiRef)
            uiRef->StartExtraction();
    });
    ui.startButton = Ref<SceneNode>(start);

    // Over both bars, shown while a bought boat sails in: the buttons read as closed and
    // a press on them buys nothing for a deck at sea.
    SceneNode& cover = window.CreateChild("SailCover");
    cover.SetActive(false);
    // The height is both bars and the gap between them, 260 + 16 + 200 = 476, so the cover reaches
    // from 110 to 586. It has to grow with the bars if their heights change.
    Place(cover, {0.5f, 0.0f}, {0.5f, 0.0f}, {BAR_WIDTH, UNIT_BUTTON_SIZE.y + GAP + WIDE_BUTTON_SIZE.y},
          {0.0f, SAFE_BOTTOM});
    // Unlike the plates that only show text, this image is left as a press target. As the window's
    // last child it lies over the buttons and takes the presses meant for them.
    AddImage(cover, SAIL_COVER_COLOR, "button_inner");
    widgets.sailCover = Ref<SceneNode>(cover);
}

} // namespace

ScreenWidgets BuildScreen(Scene& scene, const ScreenConfig& config, const MergeData& catalogue) {
    ScreenWidgets widgets;
    // MainUI gets a node outside the canvas, so hiding or rearranging widgets does not touch it.
    MainUI& ui = scene.CreateNode("MainUI").AddComponent<MainUI>();
    widgets.mainUI = Ref<MainUI>(ui);

    SceneNode& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    BuildInfoPanels(canvas);
    SceneNode& hud = canvas.CreateChild("Hud");
    Fill(hud);
    hud.AddComponent<HudColumn>();
    widgets.column = Ref<SceneNode>(hud);
    BuildIslandProgress(hud, config, widgets);
    BuildTutorialHint(hud, config, widgets);
    widgets.moneyText = BuildMoneyCounter(hud, config);
    // Must come after BuildMoneyCounter has set `moneyText`, whose node is read here. The top
    // widgets end up in the order level, bar, hint, counter.
    widgets.topWidgets.push_back(Ref<SceneNode>(widgets.moneyText->Node()));

    // Its own node, always active, so that it starts with the scene while the merge window is hidden.
    BuyButtonsPanel& panel = canvas.CreateChild("BuyButtonsPanel").AddComponent<BuyButtonsPanel>();
    // The same panel is then passed to BuildMergeWindow, which fills in its buttons; until that
    // call it has none.
    ui.buyButtonsPanel = Ref<BuyButtonsPanel>(panel);
    BuildMergeWindow(hud, config, catalogue, ui, panel, widgets);

    // The windows hang on the canvas and not on the hud, so their dimming fills the whole canvas,
    // and being added after the hud they lie over its buttons.
    SceneNode& complete =
        BuildWindow(canvas, "LevelCompleteWindow", "CompleteButton", config.levelCompleteWindow,
                    widgets.mainUI, &MainUI::CompliteLevel, REWARD_PANEL_SIZE);
    // Has to follow BuildWindow, since it adds its lines to the panel made there.
    BuildReward(complete, config);
    ui.levelCompliteWindow = Ref<SceneNode>(complete);
    ui.restartWindow = Ref<SceneNode>(BuildWindow(canvas, "RestartWindow", "RestartButton",
                                                  config.restartWindow, widgets.mainUI, &MainUI::Restart));
    BuildSalePanel(canvas);
    return widgets;
}

} // namespace dh
