"""The balance lab against the real game: two tiny races through the command line, and a fan-out
in which one race is made to hang and the others still finish. The game comes from
KELVORA_BINARY (ctest passes the built one) or build/app/kelvora."""
import json
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import lab  # noqa: E402
import report  # noqa: E402
import summary  # noqa: E402

BINARY = os.environ.get("KELVORA_BINARY") or os.path.join(HERE, "..", "..", "..", "build", "app", "kelvora")


@unittest.skipUnless(os.access(BINARY, os.X_OK), "no game built at " + BINARY)
class FanOutTest(unittest.TestCase):
    def setUp(self):
        self.out = tempfile.mkdtemp(prefix="balance_test_")
        self.addCleanup(shutil.rmtree, self.out, True)

    def test_two_races_write_every_output(self):
        lab.main(["--levels", "0", "--seeds", "2", "--binary", BINARY, "--out", self.out, "--jobs", "2"])
        rows = lab.read_csv(os.path.join(self.out, "races.csv"))
        self.assertEqual([(r["level"], r["seed"], r["status"]) for r in rows], [("0", "1", "ok"), ("0", "2", "ok")])
        for r in rows:
            self.assertIn(r["result"], ("win", "loss"))
            self.assertGreater(float(r["game_seconds"]), 0)
        with open(os.path.join(self.out, "summary.json")) as f:
            level = json.load(f)["0"]
        self.assertEqual((level["races"], level["finished"], level["failures"]), (2, 2, 0))
        for name in ("win_rate.png", "race_length.png", "scores.png", "report.md"):
            self.assertGreater(os.path.getsize(os.path.join(self.out, name)), 100, name)
        self.assertFalse(os.path.exists(os.path.join(self.out, "races")))  # nothing failed, nothing kept

        # the same run as a base line of itself: shown side by side, nothing moved
        again = os.path.join(self.out, "again")
        lab.main(["--levels", "0", "--seeds", "2", "--binary", BINARY, "--out", again, "--baseline", self.out])
        with open(os.path.join(again, "report.md")) as f:
            text = f.read()
        self.assertIn("| base line | moved |", text)
        self.assertNotIn("**yes**", text)

    def test_a_hanging_race_is_named_and_the_rest_completes(self):
        races = [(0, 1, 60.0), (0, 2, 60.0), (0, 3, 0.01)]
        rows, _ = lab.fan_out(BINARY, races, os.path.join(self.out, "races"), 3)
        self.assertEqual([r["status"] for r in rows], ["ok", "ok", "timeout"])
        failed = rows[2]
        self.assertIn(BINARY, failed["command"])
        self.assertIn("--seed 3 ", failed["command"])
        self.assertIn("'int',0", failed["command"].replace("\\'", "'"))  # the stored level goes with it
        self.assertTrue(os.path.isdir(os.path.join(self.out, "races", "L00_s3")))  # kept to look at
        levels = summary.summarize(rows)
        self.assertEqual((levels[0]["finished"], levels[0]["failures"]), (2, 1))
        self.assertIn(failed["command"], report.markdown(levels, rows, None, "make balance", 3, 1.0))


if __name__ == "__main__":
    unittest.main()
