#!/usr/bin/env python3
"""Writes the user's guide that Help > User's Guide opens: the pages of
docs/user as one PDF file.

    make-user-guide.py DOCS_FOLDER OUTPUT.pdf

README.md comes first, then the pages in the order its table lists them, then
any page it does not list. Every page is converted on its own and becomes a
section of one HTML document, which WeasyPrint lays out as the PDF (headings
become the PDF's bookmarks). A heading's id is its page's name followed by the
heading as GitHub spells its anchors, so the links between the pages, written
for reading the Markdown files, land on the same place in the one document.
Links to files outside the guide (the design notes, the project's README) are
not shipped with the program and are kept as plain text.
"""

import html
import pathlib
import re
import sys

import markdown
from markdown.extensions import Extension
from markdown.treeprocessors import Treeprocessor
import weasyprint

TITLE = "Quorix User's Guide"

STYLE = """
@page {
    size: A4;
    margin: 20mm 18mm 22mm 18mm;
    @bottom-center { content: counter(page); font-size: 9pt; color: #555; }
}
body { font-family: "Liberation Sans", sans-serif; font-size: 10pt; line-height: 1.4; }
section.page { break-before: page; }
section.page:first-of-type { break-before: auto; }
h1 { font-size: 18pt; border-bottom: 1px solid #999; padding-bottom: 2pt; }
h2 { font-size: 14pt; margin-top: 16pt; }
h3 { font-size: 12pt; }
h1, h2, h3, h4 { break-after: avoid; }
code, pre { font-family: "Liberation Mono", monospace; font-size: 9pt; }
pre { background: #f4f4f4; padding: 6pt; white-space: pre-wrap; }
table { border-collapse: collapse; margin: 6pt 0; }
th, td { border: 1px solid #aaa; padding: 3pt 5pt; vertical-align: top; text-align: left; }
th { background: #eee; }
a { color: #1a4d8f; text-decoration: none; }
"""

PAGE_LINK = re.compile(r"^([A-Za-z0-9_.-]+)\.md(?:#(.*))?$")


def github_slug(text):
    """The anchor GitHub gives a heading: lower case, punctuation dropped,
    each space a hyphen."""
    text = re.sub(r"[^\w\- ]", "", text.strip().lower())
    return text.replace(" ", "-")


def page_anchor(stem):
    return "page-" + stem


class GuideLinks(Treeprocessor):
    """Points the links of one page at the places of the one document."""

    def __init__(self, md, stem, stems):
        super().__init__(md)
        self.stem = stem
        self.stems = stems

    def run(self, root):
        for link in root.iter("a"):
            link.set("href", self.target(link.get("href", "")))
            if not link.get("href"):
                del link.attrib["href"]
                link.tag = "span"

    def target(self, href):
        if re.match(r"^[a-z][a-z0-9+.-]*:", href):
            return href  # a web or mail address
        if href.startswith("#"):
            return "#%s-%s" % (self.stem, href[1:])
        match = PAGE_LINK.match(href)
        if match and match.group(1) in self.stems:
            stem, fragment = match.group(1), match.group(2)
            return "#%s-%s" % (stem, fragment) if fragment else "#" + page_anchor(stem)
        return ""  # a file that is not part of the guide


class GuideLinksExtension(Extension):
    def __init__(self, stem, stems):
        super().__init__()
        self.stem = stem
        self.stems = stems

    def extendMarkdown(self, md):
        # After the inline patterns have made the links.
        md.treeprocessors.register(GuideLinks(md, self.stem, self.stems), "guide_links", 5)


def page_order(folder):
    """README.md, the pages its links name in their order, then the rest."""
    stems = sorted(path.stem for path in folder.glob("*.md"))
    readme = (folder / "README.md").read_text(encoding="utf-8")
    order = ["README"]
    for name in re.findall(r"\]\(([A-Za-z0-9_.-]+)\.md\)", readme):
        if name in stems and name not in order:
            order.append(name)
    order += [stem for stem in stems if stem not in order]
    return order


def page_html(folder, stem, stems):
    text = (folder / (stem + ".md")).read_text(encoding="utf-8")
    converter = markdown.Markdown(
        extensions=["extra", "toc", GuideLinksExtension(stem, stems)],
        extension_configs={"toc": {"slugify": lambda value, separator: "%s-%s" % (stem, github_slug(value))}},
    )
    body = converter.convert(text)
    return '<section class="page" id="%s">\n%s\n</section>' % (page_anchor(stem), body)


def guide_html(folder):
    order = page_order(folder)
    stems = set(order)
    pages = "\n".join(page_html(folder, stem, stems) for stem in order)
    return (
        '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
        "<title>%s</title>\n<style>%s</style>\n</head>\n<body>\n%s\n</body>\n</html>\n"
        % (html.escape(TITLE), STYLE, pages)
    )


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make-user-guide.py DOCS_FOLDER OUTPUT.pdf\n")
        return 2
    folder, output = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    document = weasyprint.HTML(string=guide_html(folder), base_url=str(folder))
    output.parent.mkdir(parents=True, exist_ok=True)
    # Written beside the target and renamed, so that a failed run leaves no
    # half-written guide for the build to take as done.
    partial = output.with_name(output.name + ".part")
    document.write_pdf(str(partial))
    partial.replace(output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
