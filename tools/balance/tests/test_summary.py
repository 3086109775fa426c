"""The balance lab's statistics on a small fixed table of races (tests/races.csv)."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import lab  # noqa: E402
import report  # noqa: E402
import summary  # noqa: E402


class WilsonTest(unittest.TestCase):
    def test_known_intervals(self):
        # (wins, races, low, high): reference values of the 95 % Wilson score interval
        cases = [(0, 10, 0.0, 0.2775), (10, 10, 0.7225, 1.0), (5, 10, 0.2366, 0.7634),
                 (45, 50, 0.7864, 0.9565), (0, 0, 0.0, 1.0)]
        for wins, n, lo, hi in cases:
            got = summary.wilson(wins, n)
            self.assertAlmostEqual(got[0], lo, places=3, msg=(wins, n))
            self.assertAlmostEqual(got[1], hi, places=3, msg=(wins, n))

    def test_percentile_interpolates(self):
        self.assertEqual(summary.percentile([4, 1, 3, 2], 50), 2.5)
        self.assertAlmostEqual(summary.percentile([1, 2, 3, 4], 90), 3.7)
        self.assertEqual(summary.percentile([5], 90), 5)
        self.assertIsNone(summary.percentile([], 50))


class ArgumentsTest(unittest.TestCase):
    def test_level_and_seed_lists(self):
        self.assertEqual(lab.parse_list("0-3,7", "--levels"), [0, 1, 2, 3, 7])
        self.assertEqual(lab.parse_seeds("3"), [1, 2, 3])  # a plain number is a count
        self.assertEqual(lab.parse_seeds("9,4"), [4, 9])
        self.assertEqual(lab.parse_seeds("7-7"), [7])
        for bad in ("a-b", "5-2", "", "-1"):
            with self.assertRaises(lab.argparse.ArgumentTypeError, msg=bad):
                lab.parse_list(bad, "--levels")


class SummaryTest(unittest.TestCase):
    def setUp(self):
        self.rows = lab.read_csv(os.path.join(HERE, "races.csv"))
        self.levels = summary.summarize(self.rows)

    def test_failed_races_are_named_not_counted_as_losses(self):
        s = self.levels[0]
        self.assertEqual((s["races"], s["finished"], s["failures"], s["wins"]), (5, 4, 1, 3))
        self.assertEqual(s["win_rate"], 0.75)
        self.assertEqual(s["failed"], [{"seed": 5, "status": "timeout", "command": "kelvora --seed 5"}])

    def test_lengths_scores_and_counts(self):
        s = self.levels[0]
        self.assertEqual(s["race_seconds"]["median"], 27.5)
        self.assertAlmostEqual(s["race_seconds"]["p90"], 37.0)
        self.assertEqual(s["score"]["zones"], {"7": 2, "9": 1})  # wins only: a loss scores no zone
        self.assertEqual(s["knockdowns"], {"player": 3, "all": 10, "per_race": 2.5})
        self.assertEqual(s["ball_breaks"]["all"], 3)
        self.assertEqual(s["stuck"], {"episodes": 3, "races": 2})

    def test_level_never_won(self):
        s = self.levels[3]
        self.assertEqual(s["win_rate"], 0.0)
        self.assertEqual(s["score"]["median"], None)
        text = report.markdown(self.levels, self.rows, None, "make balance", 4, 1.0)
        self.assertIn("Never won: level 3", text)
        self.assertIn("Never lost: none", text)
        self.assertIn("kelvora --seed 5", text)
        self.assertIn("| lane3/stage1/Ice+Elevator/Run2 (on the deck) | 1 | 31.0 | 31.0 | 0 |", text)
        self.assertIn("31.0 s: level 0 seed 3, lane3/stage1/Ice+Elevator/Run2/on-bridge (race loss)", text)

    def test_baseline_move_is_flagged_outside_the_interval(self):
        now = self.levels[0]  # 3 of 4: the interval is wide
        self.assertFalse(summary.moved(now, {"win_rate": 0.5}))
        self.assertTrue(summary.moved(now, {"win_rate": 0.1}))
        self.assertTrue(summary.moved(self.levels[3], self.levels[0]))


if __name__ == "__main__":
    unittest.main()
