#!/usr/bin/env python3
"""Plants bad includes in a small tree laid out like the project's and expects
scripts/check-includes to fail on each with one line naming its file and line,
alone and all together; the same tree without the plants passes."""
import pathlib
import re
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
    "Platform/UI/AlertView.h": '#pragma once\n#include "UI/View.h"\n',
    "Platform/UI/RowChanges.h": "#pragma once\n",
    "Platform/Rendering/Renderer.h": '#pragma once\n#include "UI/View.h"\n',
    "Platform/Rendering/Renderer.cpp": '#include "UI/View.h"\n',
    "Platform/Services/BannerView.h": '#pragma once\n#include "UI/View.h"\n',
    "Platform/Testing/TouchDriver.h": '#pragma once\n#include "Services/BannerView.h"\n',
    "Class/Wire/Readers/ReplyReader.h": '#pragma once\n#include "Wire/QuenmoorUI.h"\n',
    "Class/TaskHall/TaskViewController.h": '#pragma once\n#include "Foundation/Value.h"\n',
    "Class/Wire/QuenmoorUI.h": "#pragma once\n#include <string>\n",
    "Class/Wire/QuenmoorUI.cpp": '#include "Wire/QuenmoorUI.h"\n\n#include "Foundation/Value.h"\n\n#include <vector>\n',
    "Class/LB_Utilities/md5Code.h": "#pragma once\n",
    "Class/LB_Utilities/PagedList.h": '#pragma once\n#include "UI/RowChanges.h"\n',
    "Class/Base/MyUserDefault.h": '#pragma once\n#include "LB_Utilities/md5Code.h"\n',
    "Class/Presentation/NetPrompt.h": '#pragma once\n#include "UI/AlertView.h"\n',
    "Class/Presentation/ToastQueue.h": '#pragma once\n#include "UI/View.h"\n',
    "Class/Presentation/LoadingClaim.h": "#pragma once\n",
    "Class/Presentation/PagedFeed.h": ('#pragma once\n#include "LB_Utilities/PagedList.h"\n#include "Presentation/NetPrompt.h"\n'
                                       '#include "Wire/QuenmoorUI.h"\n'),
    "Class/Presentation/LoadingView.h": "#pragma once\n",
    "Class/LB_Utilities/md5Code.cpp": '#include "LB_Utilities/md5Code.h"\n',
    "Class/LB_Utilities/TimeoutRetry.h": "#pragma once\n",
    "Class/LB_Utilities/SortModule.h": "#pragma once\n",
    "Class/Base/MyUserDefault.cpp": '#include "Base/MyUserDefault.h"\n',
    "Class/Base/Reachability.h": "#pragma once\n",
    "Class/Wire/AwardUI.h": "#pragma once\n",
    "Class/Wire/AwardUI.cpp": '#include "Wire/AwardUI.h"\n',
    "Class/Wire/BeanBalance.h": "#pragma once\n",
    "Class/Wire/MoneyMoved.h": "#pragma once\n",
    "Class/Wire/MoneyMoved.cpp": '#include "Wire/MoneyMoved.h"\n',
    "Class/Wire/ServiceRequest.h": "#pragma once\n",
    "Class/Wire/ServiceRequest.cpp": '#include "Wire/ServiceRequest.h"\n',
    "Class/TaskHall/TaskHallRow.h": "#pragma once\n",
    "Class/TaskHall/TaskHallFeed.h": '#pragma once\n#include "Presentation/PagedFeed.h"\n',
    "Class/Application/AppDelegate.h": '#pragma once\n#include "Base/MyUserDefault.h"\n#include "TaskHall/TaskViewController.h"\n',
    "Service/domain/BeanLedger.h": "#pragma once\n",
    "Service/domain/BeanLedger.cpp": '#include "domain/BeanLedger.h"\n',
    "Service/modules/Modules.h": '#pragma once\n#include "domain/BeanLedger.h"\n',
    "Service/http/Dispatcher.h": "#pragma once\n",
    "Service/http/Dispatcher.cpp": '#include "http/Dispatcher.h"\n',
    "Service/store/Database.h": "#pragma once\n",
    "Service/WebService.h": '#pragma once\n#include "modules/Modules.h"\n',
}

# The plants of the floors: each a file, the line added to it and why it must
# fail. They go in one at a time and all together (each file's plants in the
# order of their paths, so that no plant also breaks the include order), and
# each gives one failure line.
FLOOR_PLANTS = [
    ("Class/LB_Utilities/md5Code.h", '#include "Base/MyUserDefault.h"',
     "the shared utilities include the ground above them"),
    ("Class/LB_Utilities/md5Code.cpp", '#include "Wire/QuenmoorUI.h"',
     "the shared utilities include the wire"),
    ("Class/LB_Utilities/TimeoutRetry.h", '#include "Presentation/LoadingClaim.h"',
     "the shared utilities include a loading claim"),
    ("Class/LB_Utilities/SortModule.h", '#include "UI/AlertView.h"',
     "the shared utilities include the platform's alert"),
    ("Class/Base/MyUserDefault.h", '#include "Wire/QuenmoorUI.h"',
     "the ground includes the wire above it"),
    ("Class/Base/MyUserDefault.cpp", '#include "Presentation/NetPrompt.h"',
     "the ground includes the network alert, which lies above it now"),
    ("Class/Base/Reachability.h", '#include "UI/View.h"',
     "the ground includes a view"),
    ("Class/Wire/QuenmoorUI.h", '#include "Presentation/NetPrompt.h"',
     "the wire includes the network alert"),
    ("Class/Wire/QuenmoorUI.cpp", '#include "Presentation/ToastQueue.h"',
     "the wire includes the toasts"),
    ("Class/Wire/AwardUI.h", '#include "Presentation/LoadingClaim.h"',
     "the wire includes a loading claim (from the prize module's wire class)"),
    ("Class/Wire/AwardUI.cpp", '#include "Presentation/PagedFeed.h"',
     "the wire includes the list driver above it"),
    ("Class/Wire/BeanBalance.h", '#include "Presentation/LoadingView.h"',
     "the wire includes the loading animation"),
    ("Class/Wire/ServiceRequest.h", '#include "UI/AlertView.h"',
     "the wire includes the platform's alert"),
    ("Class/Wire/ServiceRequest.cpp", '#include "Rendering/Renderer.h"',
     "the wire includes the renderer"),
    ("Class/Wire/MoneyMoved.h", '#include "Services/BannerView.h"',
     "the wire includes an outside client's stand-in, which shows a banner"),
    ("Class/Wire/MoneyMoved.cpp", '#include "TaskHall/TaskViewController.h"',
     "the wire includes a tab"),
    ("Class/Presentation/LoadingClaim.h", '#include "TaskHall/TaskViewController.h"',
     "the presentation includes a tab"),
    ("Class/TaskHall/TaskHallRow.h", '#include "Application/AppDelegate.h"',
     "a tab includes the application's roof"),
    ("Service/http/Dispatcher.cpp", '#include "modules/Modules.h"',
     "the HTTP front includes the modules"),
    ("Service/http/Dispatcher.h", '#include "domain/BeanLedger.h"',
     "the HTTP front includes the rules"),
]

# The other kinds, each planted alone.
OTHER_PLANTS = [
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
    ("Service/domain/BeanLedger.cpp", '#include "http/Dispatcher.h"',
     "the rules include the HTTP front"),
    ("Service/store/Database.h", '#include "domain/BeanLedger.h"',
     "the store includes the rules above it"),
    ("Service/modules/Modules.h", '#include "WebService.h"',
     "a module includes the program that wires it"),
]

FAILURE_LINE = re.compile(r"^(\S+):(\d+): ", re.MULTILINE)


def check(root: pathlib.Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)], capture_output=True, text=True)


def write_tree(root: pathlib.Path, plants=()):
    """Writes the clean tree with the plants added; gives the "file:line" of each plant."""
    texts = dict(CLEAN_TREE)
    where = []
    for name, line, _ in plants:
        texts[name] += line + "\n"
        where.append(f"{name}:{texts[name].count(chr(10))}")
    for name, text in texts.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    return where


def failure_lines(result: subprocess.CompletedProcess):
    return [f"{match[1]}:{match[2]}" for match in FAILURE_LINE.finditer(result.stdout)]


class CheckIncludesTests(unittest.TestCase):
    def test_the_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            write_tree(pathlib.Path(folder))
            result = check(pathlib.Path(folder))
            self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_planted_include_fails_with_one_line_naming_its_file_and_line(self):
        for plant in FLOOR_PLANTS + OTHER_PLANTS:
            with self.subTest(file=plant[0], plant=plant[1], why=plant[2]), \
                    tempfile.TemporaryDirectory() as folder:
                where = write_tree(pathlib.Path(folder), [plant])
                result = check(pathlib.Path(folder))
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertEqual(failure_lines(result), where, result.stdout)

    def test_twenty_plants_at_once_give_twenty_lines(self):
        self.assertEqual(len(FLOOR_PLANTS), 20)
        with tempfile.TemporaryDirectory() as folder:
            where = write_tree(pathlib.Path(folder), FLOOR_PLANTS)
            result = check(pathlib.Path(folder))
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertEqual(sorted(failure_lines(result)), sorted(where), result.stdout)


if __name__ == "__main__":
    unittest.main()
