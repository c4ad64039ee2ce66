#!/usr/bin/env python3
"""Plants bad includes in a small tree laid out like the project's and expects
scripts/check-includes to fail on each, naming the file; the same tree without
the plant passes."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-includes"

# A tree that passes: one file per layer the plants below touch.
CLEAN_TREE = {
    "Platform/Foundation/Clock.h": "#pragma once\n",
    "Platform/Foundation/Clock.cpp": '#include "Foundation/Clock.h"\n',
    "Platform/Foundation/Value.h": "#pragma once\n",
    "Platform/Foundation/Unicode/Folding.h": '#pragma once\n#include "Foundation/Value.h"\n',
    "Platform/Graphics/Image.h": '#pragma once\n#include "Foundation/Value.h"\n',
    "Platform/Net/URLReader.h": '#pragma once\n#include "Foundation/Clock.h"\n',
    "Platform/Device/AppStore.h": "#pragma once\n",
    "Platform/Device/AppStore.cpp": '#include "Device/AppStore.h"\n\n#include "Graphics/Image.h"\n#include "Net/URLReader.h"\n',
    "Platform/UI/View.h": '#pragma once\n#include "Device/AppStore.h"\n',
    "Platform/UI/View.cpp": '#include "UI/View.h"\n',
    "Platform/Rendering/Renderer.cpp": '#include "UI/View.h"\n',
    "Platform/Services/BannerView.h": '#pragma once\n#include "UI/View.h"\n',
    "Platform/Testing/TouchDriver.h": '#pragma once\n#include "Services/BannerView.h"\n',
    "Class/Wire/Readers/ReplyReader.h": '#pragma once\n#include "Wire/QuenmoorUI.h"\n',
    "Class/TaskHall/TaskViewController.h": '#pragma once\n#include "Foundation/Value.h"\n',
    "Class/Wire/QuenmoorUI.h": "#pragma once\n#include <string>\n",
    "Class/Wire/QuenmoorUI.cpp": '#include "Wire/QuenmoorUI.h"\n\n#include "Foundation/Value.h"\n\n#include <vector>\n',
    "Class/LB_Utilities/md5Code.h": "#pragma once\n",
    "Class/Base/MyUserDefault.h": '#pragma once\n#include "LB_Utilities/md5Code.h"\n',
    "Class/Base/NetPrompt.h": "#pragma once\n",
    "Class/ScreenWire/PagedFeed.h": '#pragma once\n#include "Base/NetPrompt.h"\n#include "Wire/QuenmoorUI.h"\n',
    "Class/TaskHall/TaskHallFeed.h": '#pragma once\n#include "ScreenWire/PagedFeed.h"\n',
    "Class/Application/AppDelegate.h": '#pragma once\n#include "Base/MyUserDefault.h"\n#include "TaskHall/TaskViewController.h"\n',
    "Service/domain/BeanLedger.h": "#pragma once\n",
    "Service/domain/BeanLedger.cpp": '#include "domain/BeanLedger.h"\n',
    "Service/modules/Modules.h": '#pragma once\n#include "domain/BeanLedger.h"\n',
    "Service/http/Dispatcher.h": "#pragma once\n",
    "Service/http/Dispatcher.cpp": '#include "http/Dispatcher.h"\n',
    "Service/store/Database.h": "#pragma once\n",
    "Service/WebService.h": '#pragma once\n#include "modules/Modules.h"\n',
}

# Each plant: the file it goes into, the line added, and why it must fail.
PLANTS = [
    ("Platform/Foundation/Clock.cpp", '#include "TaskHall/TaskViewController.h"',
     "the platform cannot see the application: the include names no file of its layer"),
    ("Platform/Device/AppStore.cpp", '#include "UI/View.h"',
     "the device includes UI, which stands on it"),
    ("Platform/UI/View.cpp", '#include "Testing/TouchDriver.h"',
     "UI includes the test support, which only tests link"),
    ("Platform/Foundation/Clock.cpp", '#include "Net/URLReader.h"',
     "Foundation includes the network layer above it"),
    ("Platform/Net/URLReader.h", '#include "Graphics/Image.h"',
     "the network layer includes the drawing primitives beside it"),
    ("Platform/Graphics/Image.h", '#include "Device/AppStore.h"',
     "the drawing primitives include the device above them"),
    ("Platform/Rendering/Renderer.cpp", '#include "Services/BannerView.h"',
     "the renderer includes the outside clients' stand-ins beside it"),
    ("Platform/Foundation/Value.h", '#include "Foundation/Unicode/Folding.h"',
     "a folder and its subfolder include each other in a circle"),
    ("Class/Wire/QuenmoorUI.h", '#include "Wire/Readers/ReplyReader.h"',
     "the wire and a folder inside it include each other in a circle"),
    ("Service/domain/BeanLedger.cpp", '#include "Foundation/Value.h"',
     "the service cannot see the client's platform"),
    ("Class/Wire/QuenmoorUI.cpp", "#include <TaskHall/TaskViewController.h>",
     "a tab's header in angle brackets from the wire layer"),
    ("Service/domain/BeanLedger.cpp", '#include "modules/Modules.h"',
     "the rules include the modules that call them"),
    ("Class/Wire/QuenmoorUI.cpp", '#include "Wire/Missing.h"',
     "a header that does not exist"),
    ("Service/http/Dispatcher.cpp", '#include "domain/BeanLedger.h"',
     "the HTTP front includes the rules"),
    ("Service/domain/BeanLedger.cpp", '#include "http/Dispatcher.h"',
     "the rules include the HTTP front"),
    ("Service/store/Database.h", '#include "domain/BeanLedger.h"',
     "the store includes the rules above it"),
    ("Service/modules/Modules.h", '#include "WebService.h"',
     "a module includes the program that wires it"),
    ("Class/LB_Utilities/md5Code.h", '#include "Base/MyUserDefault.h"',
     "the shared utilities include the ground above them"),
    ("Class/Base/MyUserDefault.h", '#include "Wire/QuenmoorUI.h"',
     "the ground includes the wire above it"),
    ("Class/Wire/QuenmoorUI.h", '#include "TaskHall/TaskViewController.h"',
     "the wire includes a tab"),
    ("Class/Wire/QuenmoorUI.cpp", '#include "ScreenWire/PagedFeed.h"',
     "the wire includes the screens' side of it above it"),
    ("Class/Wire/QuenmoorUI.h", '#include "Base/NetPrompt.h"',
     "the wire shows the network alert, though the ground that holds it lies below the wire"),
    ("Class/ScreenWire/PagedFeed.h", '#include "TaskHall/TaskViewController.h"',
     "the screens' side of the wire includes a tab"),
    ("Class/TaskHall/TaskViewController.h", '#include "Application/AppDelegate.h"',
     "a tab includes the application's roof"),
]


def check(root: pathlib.Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)], capture_output=True, text=True)


def write_tree(root: pathlib.Path, plant=None):
    for name, text in CLEAN_TREE.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        if plant and plant[0] == name:
            text += plant[1] + "\n"
        path.write_text(text, encoding="utf-8")


class CheckIncludesTests(unittest.TestCase):
    def test_the_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            write_tree(pathlib.Path(folder))
            result = check(pathlib.Path(folder))
            self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_planted_include_fails_naming_its_file(self):
        for plant in PLANTS:
            with self.subTest(plant=plant[1], why=plant[2]), tempfile.TemporaryDirectory() as folder:
                write_tree(pathlib.Path(folder), plant)
                result = check(pathlib.Path(folder))
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(plant[0] + ":", result.stdout)


if __name__ == "__main__":
    unittest.main()
