"""The translation files against the sources: lupdate reads every text of the
sources into a copy of each shipped language's file, and the copy must come
out holding the same texts, each translated. A text the sources gained that
a file lacks, or a text a file still holds that the sources no longer have,
fails here; `cmake --build build --target update_translations` brings the
files up to date, and the new texts then want their translations.

    python3 test_translation_files.py LUPDATE SOURCES_LIST INCLUDE_DIR TS_DIR LANGUAGES OPTIONS

LANGUAGES is the CMake list of the translated languages ("it;de;fr;es"),
OPTIONS lupdate's options for their files ("-locations;none;-no-obsolete").
English is the language of the source texts: its file holds the plural
forms only, read with -pluralonly as well."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

LUPDATE = SOURCES_LIST = INCLUDE_DIR = TS_DIR = None
LANGUAGES = OPTIONS = ()


def read_messages(path):
    """Every message of a .ts file: (context, source, comment) -> (numerus,
    the translation's type attribute, its forms)."""
    messages = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            translation = message.find("translation")
            forms = [f.text or "" for f in translation.iter("numerusform")] or [translation.text or ""]
            key = (name, message.findtext("source", ""), message.findtext("comment", ""))
            messages[key] = (message.get("numerus") == "yes", translation.get("type", ""), forms)
    return messages


def named(keys):
    return "\n".join(f"  {context}: {source!r}" + (f" ({comment})" if comment else "")
                     for context, source, comment in sorted(keys))


class TranslationFiles(unittest.TestCase):
    def updated_copy(self, language):
        """A copy of the language's file as lupdate leaves it after reading
        the sources, and what lupdate wrote to standard error."""
        folder = tempfile.mkdtemp(prefix="halvane-lupdate-")
        self.addCleanup(shutil.rmtree, folder, True)
        copy = os.path.join(folder, f"halvane_{language}.ts")
        shutil.copyfile(os.path.join(TS_DIR, f"halvane_{language}.ts"), copy)
        options = list(OPTIONS) + (["-pluralonly"] if language == "en" else [])
        done = subprocess.run([LUPDATE, *options, "-I", INCLUDE_DIR, f"@{SOURCES_LIST}", "-ts", copy],
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return copy, done.stderr

    def test_every_language_holds_every_text_of_the_sources_translated(self):
        self.assertTrue(LANGUAGES)
        for language in ("en", *LANGUAGES):
            with self.subTest(language=language):
                shipped = read_messages(os.path.join(TS_DIR, f"halvane_{language}.ts"))
                copy, warnings = self.updated_copy(language)
                # A warning is a text lupdate could not place (a tr() outside
                # a class it knows): the program would not find its translation.
                self.assertEqual(warnings, "", "lupdate warns about the sources")
                current = read_messages(copy)
                missing = current.keys() - shipped.keys()
                self.assertFalse(missing, f"halvane_{language}.ts has no translation of:\n{named(missing)}")
                vanished = shipped.keys() - current.keys()
                self.assertFalse(vanished, f"halvane_{language}.ts holds texts the sources no longer have:\n"
                                           f"{named(vanished)}")
                unfinished = {key for key, (_, kind, forms) in current.items() if kind or not all(forms)}
                self.assertFalse(unfinished, f"halvane_{language}.ts leaves unfinished:\n{named(unfinished)}")
                changed = {key for key in current if current[key] != shipped[key]}
                self.assertFalse(changed, f"lupdate changes in halvane_{language}.ts:\n{named(changed)}")


if __name__ == "__main__":
    LUPDATE, SOURCES_LIST, INCLUDE_DIR, TS_DIR = sys.argv[1:5]
    LANGUAGES = tuple(filter(None, sys.argv[5].split(";")))
    OPTIONS = tuple(filter(None, sys.argv[6].split(";")))
    unittest.main(argv=sys.argv[:1], verbosity=2)
