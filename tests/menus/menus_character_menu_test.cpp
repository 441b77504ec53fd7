/*
 * Checks the character menu against a fake session: the marks on an icon, buying, the figure and
 * bars on show, and choosing. The fixture builds the menu under an inactive root, so a test first
 * sets flags, gold and prices in the session and the menu, and then calls Open. After that it
 * calls the click handlers directly and reads the results back from the widgets, the recorded
 * sounds, the showcase's list and the session. Every case builds its own fixture, because a
 * purchase or a click changes the shared session.
 */
#include <gtest/gtest.h>

#include "menus/character_menu_controller.h"
#include "menus/character_showcase.h"
#include "menus/menus_fakes.h"

namespace fb::test {
namespace {

// Keeps each index in the order received, so a test sees a repeated or missing update as well as a
// wrong one.
class FakeShowcase : public CharacterShowcase {
 public:
  std::vector<int> shown;
  void SetCharacterForShow(int index) override { shown.push_back(index); }
};

struct CharacterMenu : MenuFixture {
  CharacterMenuController* menu;
  FakeShowcase* showcase;
  Entity *choose, *buy;

  CharacterMenu() {
    menu = root->AddComponent<CharacterMenuController>();
    showcase = engine.CreateEntity("ShowStickman")->AddComponent<FakeShowcase>();
    menu->showStickman = showcase;
    menu->range = Bar("Range");
    menu->stability = Bar("Stability");
    menu->moveSpeed = Bar("MoveSpeed");
    menu->attackSpeed = Bar("AttackSpeed");
    menu->stamina = Bar("Stamina");
    menu->areaImpulse = Bar("AreaImpulse");
    menu->chooseButton = choose = Widget("Choose");
    menu->buyButton = buy = Widget("Buy");
    menu->audioPlayer = sounds;
    for (int i = 0; i < 10; ++i) {
      const std::string n = std::to_string(i);
      menu->characterIcons[i] = Widget("Icon" + n);
      menu->lockIcons[i] = Widget("Lock" + n);
      menu->goldIcons[i] = Widget("GoldIcon" + n);
      menu->goldPricesTexts[i] = Label("Price" + n);
      // A different price for each icon makes a mixed-up label visible: icon 4 must read 400.
      menu->prices[i] = 100 * i;
    }
    // Tests that leave the current character alone expect the menu to open on 0, so that one is
    // owned.
    session->sold[0] = true;
  }
  bool Shown(const std::array<Ref<Entity>, 10>& a, int i) const { return a[i]->ActiveSelf(); }
  // The order of this list is the order of the expected values in the tests; a change here must be
  // made there too.
  std::vector<float> Bars() const {
    std::vector<float> v;
    for (auto* r : {&menu->range, &menu->stability, &menu->moveSpeed, &menu->attackSpeed, &menu->stamina, &menu->areaImpulse})
      v.push_back(menu::Bar(*r)->Value());
    return v;
  }
};

TEST(CharacterMenu, EachConditionShowsItsMarks) {
  // The first two fields are the input and the other four the expected marks. The table holds all
  // four combinations of the two flags.
  struct Case { bool sold, forSale; bool icon, gold, price, lock; };
  const Case cases[] = {
      {true, false, true, false, false, false},
      {true, true, true, false, false, false},  // sold wins over a stale for-sale flag
      {false, true, true, true, true, false},
      {false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    CharacterMenu f;
    f.session->sold[4] = c.sold;
    f.session->forSale[4] = c.forSale;
    f.Open();
    SCOPED_TRACE(::testing::Message() << "sold " << c.sold << " for sale " << c.forSale);
    EXPECT_EQ(f.Shown(f.menu->characterIcons, 4), c.icon);
    EXPECT_EQ(f.Shown(f.menu->goldIcons, 4), c.gold);
    EXPECT_EQ(f.Shown(f.menu->goldPricesTexts, 4), c.price);
    EXPECT_EQ(f.Shown(f.menu->lockIcons, 4), c.lock);
    EXPECT_EQ(menu::LabelText(f.menu->goldPricesTexts[4]), "400");

    f.menu->OnCharacterIconClicked(4);
    EXPECT_EQ(f.menu->CharacterIndex(), c.sold || c.forSale ? 4 : 0) << "a locked icon is ignored";
    EXPECT_EQ(f.buy->ActiveSelf(), !c.sold && c.forSale);
    EXPECT_EQ(f.choose->ActiveSelf(), c.sold);
  }
}

TEST(CharacterMenu, BuyingNeedsAtLeastThePrice) {
  // Gold is 150 in both cases: a price of 150 is paid in full and leaves 0, while 151 is refused
  // and leaves the gold untouched.
  struct Case { int price; bool bought; int goldAfter; const char* sound; };
  for (const Case& c : {Case{150, true, 0, "coins"}, Case{151, false, 150, "failed"}}) {
    CharacterMenu f;
    f.session->gold = 150;
    f.session->forSale[2] = true;
    f.menu->prices[2] = c.price;
    f.Open();
    f.menu->OnCharacterIconClicked(2);
    f.menu->OnBuyButtonClicked();
    SCOPED_TRACE(c.price);
    EXPECT_EQ(f.session->gold, c.goldAfter);
    EXPECT_EQ(f.session->sold[2], c.bought);
    EXPECT_EQ(f.session->forSale[2], !c.bought);
    // The whole list is compared, so opening the menu and clicking the icon must add no sound of
    // their own.
    EXPECT_EQ(f.sounds->calls, std::vector<std::string>{c.sound});
    EXPECT_EQ(f.Shown(f.menu->goldIcons, 2), !c.bought);
    EXPECT_EQ(f.Shown(f.menu->goldPricesTexts, 2), !c.bought);
    EXPECT_TRUE(f.Shown(f.menu->characterIcons, 2));
    EXPECT_EQ(f.buy->ActiveSelf(), !c.bought);
    EXPECT_EQ(f.choose->ActiveSelf(), c.bought);
    EXPECT_EQ(f.session->currentCharacter, 0) << "buying does not choose";
  }
}

TEST(CharacterMenu, OpeningShowsTheCurrentCharacterAndItsBars) {
  CharacterMenu f;
  f.session->sold[9] = true;
  f.session->currentCharacter = 9;
  f.Open();
  // One entry only: the menu goes straight to character 9 without showing character 0 first.
  EXPECT_EQ(f.showcase->shown, std::vector<int>{9});
  EXPECT_EQ(f.Bars(), (std::vector<float>{1.0f, 0.8f, 0.6f, 1.0f, 1.0f, 1.0f}));
  EXPECT_FALSE(f.choose->ActiveSelf()) << "the current character cannot be chosen again";
}

// The show figure gets the menu's index; it maps that index to its model itself (the menu's
// character 3 wears model 9).
TEST(CharacterMenu, IconClickShowsThatMenuIndex) {
  CharacterMenu f;
  f.session->sold[3] = true;
  f.Open();
  f.menu->OnCharacterIconClicked(3);
  // The 0 comes from opening the menu and the 3 from the click.
  EXPECT_EQ(f.showcase->shown, (std::vector<int>{0, 3}));
  EXPECT_EQ(f.Bars(), (std::vector<float>{0.5f, 0.6f, 0.6f, 0.6f, 0.8f, 0.6f}));
}

TEST(CharacterMenu, ChooseMakesTheCharacterThePlayers) {
  CharacterMenu f;
  f.session->sold[5] = true;
  f.Open();
  f.menu->OnCharacterIconClicked(5);
  ASSERT_TRUE(f.choose->ActiveSelf());
  f.menu->OnChooseButtonClicked();
  // The order matters here: the new character is stored before the reset is asked for.
  EXPECT_EQ(f.session->calls, (std::vector<std::string>{"SetCharacter 5", "ResetCharacter"}));
  EXPECT_FALSE(f.choose->ActiveSelf());
}

}  // namespace
}  // namespace fb::test
