"""The naming rules the content build relies on, checked against the game's own examples."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "content"))

from pfcontent import layout, rules  # noqa: E402


class FormatItemName(unittest.TestCase):
    def test_examples(self):
        cases = {
            "TrafficCone": "Traffic Cone",
            "Item_WaterBucket": "Water Bucket",
            "12_WaterBucket-2 (Clone)": "Water Bucket",
            "Water_Bucket_2": "Bucket",
            "TeddyBear": "Teddy Bear",
        }
        for name, words in cases.items():
            with self.subTest(name=name):
                self.assertEqual(rules.format_item_name(name), words)

    def test_stage_normalisation_and_exceptions(self):
        cases = {
            "HarborPup": "HarborPups",
            "LanternsonDisplay": "LanternsOnDisplay",
            "SunnyMeadow": "SunnyMeadow",
            "Sunny2Meadow(old)": "SunnyMeadow",
        }
        for stage, key_form in cases.items():
            with self.subTest(stage=stage):
                self.assertEqual(rules.normalised_stage(stage), key_form)


class DialogueKeys(unittest.TestCase):
    KEYS = ["TX_Meadow_MainStart_1", "tx_meadow_mainstart_2", "TX_Meadow_MainEnd_1",
            "TX_Meadow_Counting_1", "TX_Shapes_A1", "TX_Shapes_B1", "TX_Shapes_2", "TX_Shapes_4",
            "TX_Congrats_1", "KD_Congrats_1"]

    def test_classic_pages_in_table_order_ignoring_case(self):
        openings, closing = rules.dialogue_pair(self.KEYS, "Torvex_Meadow_Classic")
        self.assertEqual(openings, [["TX_Meadow_MainStart_1", "tx_meadow_mainstart_2"]])
        self.assertEqual(closing, ["TX_Meadow_MainEnd_1"])

    def test_counting_and_congrats(self):
        openings, closing = rules.dialogue_pair(self.KEYS, "Torvex_Meadow_Counting")
        self.assertEqual(openings, [["TX_Meadow_Counting_1"]])
        self.assertEqual(closing, ["TX_Congrats_1"])

    def test_numbered_groups_stop_at_the_first_gap(self):
        openings, _ = rules.dialogue_pair(self.KEYS, "Torvex_Meadow_Silhouette")
        self.assertEqual(openings, [["TX_Shapes_A1", "TX_Shapes_B1"], ["TX_Shapes_2"]])

    def test_bad_ids(self):
        for bad in ("Torvex_Meadow", "Nobody_Meadow_Classic", "Torvex_Meadow_Hide", "Torvex__Classic"):
            with self.subTest(id=bad), self.assertRaises(ValueError):
                rules.split_level_id(bad)


class WordLookup(unittest.TestCase):
    def test_first_containing_key_wins(self):
        # The slots search by containment: a longer word listed first captures a shorter one.
        self.assertEqual(rules.word_key(["Word_Carrot", "Word_Car"], "Car"), "Word_Carrot")
        self.assertEqual(rules.word_key(["Word_Car", "Word_Carrot"], "Car"), "Word_Car")
        self.assertEqual(rules.word_key(["word_teddybear"], "TeddyBear"), "word_teddybear")
        self.assertIsNone(rules.word_key(["Word_Car"], "Bus"))

    def test_voice_ids(self):
        self.assertEqual(rules.word_voice_ids("Kindral_SnowyHill_Words", "PolarBear"),
                         ("KD_Word_PolarBear", "KD_PolarBear"))
        self.assertEqual(rules.counting_voice_id("Whirlo_StarrySpace_Counting", 7), "WO_Counts7")


class Placement(unittest.TestCase):
    def test_visibility(self):
        def at(x, y, order, scale=0.5):
            return {"id": "A", "position": [x, y, 0], "scale": [scale, scale, 1], "ordenInLayer": order}
        target = at(0, 0, 1)
        self.assertEqual(layout.visible_share(target, []), 1.0)
        self.assertEqual(layout.visible_share(target, [at(0, 0, 2, scale=1.0)]), 0.0)
        r = 0.5 * layout.SPRITE_UNITS * layout.BODY
        # Two equal discs one radius apart overlap by 39 % of either.
        self.assertAlmostEqual(layout.visible_share(target, [at(r, 0, 2)]), 0.61, delta=0.05)

    def test_deterministic_inside_and_visible(self):
        ids = layout.Instances(["A", "B", "C"] + ["D"] * 30, important=3)
        air = {"A": False, "B": True, "C": False, "D": False}
        first = layout.place("Torvex_Test_Classic", ids, air, horizon_y=2.0)
        self.assertEqual(first, layout.place("Torvex_Test_Classic", ids, air, horizon_y=2.0))
        self.assertEqual(sorted(p["ordenInLayer"] for p in first), list(range(1, 34)))
        for p in first:
            self.assertTrue(layout.inside_background(p, 16, 9), p)
            if not air[p["id"]]:
                self.assertLess(p["position"][1], 2.0)
        vis = layout.objective_visibility(first, {"A", "B", "C"})
        self.assertEqual(set(vis), {"A", "B", "C"})
        self.assertTrue(all(v >= layout.MIN_VISIBLE for v in vis.values()), vis)

    def test_no_object_above_covers_the_middle_of_an_object_to_find(self):
        # Packed tight, the decoys have to go close to the objectives; whatever is drawn above an
        # objective must still leave its middle free for a tap.
        ids = layout.Instances([f"W{i}" for i in range(6)] + ["D"] * 40, important=6)
        for n in range(30):
            placed = layout.place(f"packed/{n}", ids, {}, 9.0, half_w=7.0, half_h=4.5)
            with self.subTest(seed=n):
                self.assertEqual(layout.covered_middles(placed, lambda q: q["id"] != "D"), [])

    def test_objects_to_find_keep_out_of_the_button_corners_on_both_sides(self):
        # (x, y, half side, under a button column) on a 3200 x 1800 picture.
        cases = [(14.5, -7.0, 0.3, True), (-14.5, -7.0, 0.3, True), (14.5, 8.0, 0.3, True), (-14.5, 8.0, 0.3, True),
                 (12.9, -4.0, 0.7, True), (14.5, 0.0, 0.3, False), (12.5, -7.0, 0.3, False), (0.0, 8.0, 0.3, False),
                 (-12.5, 8.0, 0.3, False)]
        for x, y, half, under in cases:
            with self.subTest(x=x, y=y):
                self.assertEqual(layout.under_buttons(x, y, half, 16, 9), under)

    def test_covered_middle(self):
        def at(x, y, order, degrees=0.0):
            return {"id": "A", "position": [x, y, 0], "scale": [0.5, 0.5, 1], "ordenInLayer": order,
                    "rotation": layout.quat_z(degrees)}
        half = 0.5 * layout.SPRITE_UNITS / 2
        wanted = lambda q: q["ordenInLayer"] == 1  # noqa: E731
        self.assertEqual(layout.covered_middles([at(0, 0, 1), at(half * 0.9, 0, 2)], wanted), [(0, 1)])
        self.assertEqual(layout.covered_middles([at(0, 0, 1), at(half * 1.1, 0, 2)], wanted), [])
        self.assertEqual(layout.covered_middles([at(0, 0, 2), at(half * 0.9, 0, 1)], lambda q: True), [(1, 0)])
        # Turned by 45 degrees the square reaches further along its diagonal.
        self.assertEqual(layout.covered_middles([at(0, 0, 1), at(half * 1.3, 0, 2, 45)], wanted), [(0, 1)])


if __name__ == "__main__":
    unittest.main()
