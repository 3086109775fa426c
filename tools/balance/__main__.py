"""`python3 tools/balance ...` runs the balance lab (lab.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lab  # noqa: E402

sys.exit(lab.main())
