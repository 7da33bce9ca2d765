#!/usr/bin/env python3
"""Runs tools/check-layers includes on small source trees planted in a
throw-away folder and checks what it refuses and what it lets pass.

    check_layers_test.py CHECK_LAYERS
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK_LAYERS = None

# Each case: the files of the tree, and the faults expected, each as the
# start of a printed line (path:line:). No faults means exit 0.
CASES = [
    ("a Qt include in datasrc",
     {"datasrc/CDataSrc.cpp": '#include "core/Base.h"\n#include <QString>\n', "core/Base.h": "#pragma once\n"},
     ["datasrc/CDataSrc.cpp:2:"]),
    ("a module include of Qt in core",
     {"core/Text.h": "#pragma once\n#include <QtCore/QString>\n"},
     ["core/Text.h:2:"]),
    ("the old lower-case form in drivers",
     {"drivers/base/Old.cpp": "#include <qglobal.h>\n"},
     ["drivers/base/Old.cpp:1:"]),
    ("Qt reached through a header of the same folder",
     {"datasrc/Use.cpp": '#include "datasrc/Wrap.h"\n', "datasrc/Wrap.h": "#pragma once\n#include <QWidget>\n"},
     ["datasrc/Use.cpp:1:", "datasrc/Wrap.h:2:"]),
    ("Qt reached through a header of the window layer",
     {"project/Doc.cpp": '#include "platform/ui/Bridge.h"\n', "platform/ui/Bridge.h": "#include <QString>\n"},
     ["project/Doc.cpp:1:"]),
    ("a lower folder's own windows",
     {"datasrc/Plain.cpp": '#include "core/ui/Box.h"\n', "core/ui/Box.h": "#include <QDialog>\n"},
     # Both faults: it points up, and it brings Qt.
     ["datasrc/Plain.cpp:1:", "datasrc/Plain.cpp:1:"]),
    ("Qt in the window layer itself",
     {"platform/ui/CWnd.cpp": "#include <QWidget>\n"},
     []),
    ("Qt in a GUI tier",
     {"widgets/Box.cpp": "#include <QDialog>\n", "core/ui/Box.cpp": "#include <QDialog>\n",
      "modbusserver/ui/Page.cpp": "#include <QWidget>\n"},
     []),
    ("a header of the window layer without Qt",
     {"datasrc/Msg.cpp": '#include "platform/ui/CCmdTarget.h"\n', "platform/ui/CCmdTarget.h": "#pragma once\n"},
     []),
    ("a system header that is not Qt",
     {"core/Any.cpp": "#include <queue>\n#include <cstring>\n"},
     []),
    ("headers that include each other",
     {"core/A.h": '#include "core/B.h"\n', "core/B.h": '#include "core/A.h"\n'},
     []),
    ("the shared driver base includes a maker's folder",
     {"drivers/base/CBaseParmSrc.h": '#include "drivers/korvane/loggers/CPelkParmSrc.h"\n',
      "drivers/korvane/loggers/CPelkParmSrc.h": '#include "drivers/base/CBaseParmSrc.h"\n'},
     ["drivers/base/CBaseParmSrc.h:1:"]),
    ("an include that points up",
     {"datasrc/Up.cpp": '#include "shell/Frame.h"\n', "shell/Frame.h": "#pragma once\n"},
     ["datasrc/Up.cpp:1:"]),
]


def plant(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


class CheckLayersIncludes(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                plant(root, files)
                result = subprocess.run([sys.executable, CHECK_LAYERS, "includes", root], capture_output=True,
                                        text=True, timeout=60, check=False)
                lines = result.stdout.splitlines()
                self.assertEqual(result.returncode, 1 if expected else 0, result.stdout + result.stderr)
                self.assertEqual(len(lines), len(expected), result.stdout)
                for line, start in zip(sorted(lines), sorted(expected)):
                    self.assertTrue(line.startswith(start), f"{start} in {result.stdout}")


if __name__ == "__main__":
    CHECK_LAYERS = sys.argv.pop(1)
    unittest.main()
