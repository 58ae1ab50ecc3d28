#!/usr/bin/python3
"""Writes the fuzzers' fixed documents (documents/) and the seeds they all start from (seeds/): small
packages of raw XML shaped as word processors write them, each showing a family of markup the
engine handles (fields, notes, comments, lists, headers, pictures, tables and sections, inline
containers). Run it again only to change them; the results are kept in the repository.

Usage: make_seeds.py FUZZ_FOLDER"""

import os
import sys
import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
DECLARATIONS = (
    'xmlns:w="%s" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
    'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
    'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
    'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" '
    'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
    'xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" '
    'xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml" '
    'mc:Ignorable="w14 w15"' % W)
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
CT_WORD = "application/vnd.openxmlformats-officedocument.wordprocessingml."
# A 1x1 transparent PNG.
PNG = bytes.fromhex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478"
                    "9c6360000002000154a24f5d0000000049454e44ae426082")

STYLES = ('<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>'
          '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>'
          '<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>'
          '<w:basedOn w:val="Normal"/><w:next w:val="Normal"/></w:style>'
          '<w:style w:type="paragraph" w:styleId="ListParagraph"><w:name w:val="List Paragraph"/>'
          '<w:basedOn w:val="Normal"/><w:pPr><w:numPr><w:numId w:val="1"/></w:numPr></w:pPr></w:style>'
          '<w:style w:type="character" w:styleId="Strong"><w:name w:val="Strong"/><w:rPr><w:b/></w:rPr></w:style>')
NUMBERING = ('<w:abstractNum w:abstractNumId="0"><w:nsid w:val="1A2B3C4D"/><w:lvl w:ilvl="0"><w:start w:val="1"/>'
             '<w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl></w:abstractNum>'
             '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>')
SEPARATORS = ('<w:{0} w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:{0}>'
              '<w:{0} w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:{0}>')
SECTION = '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/></w:sectPr>'


def run(text, props=""):
    space = ' xml:space="preserve"' if text[:1] == " " or text[-1:] == " " else ""
    return "<w:r>%s<w:t%s>%s</w:t></w:r>" % (props, space, text)


def para(content, props=""):
    return "<w:p>%s%s</w:p>" % ("<w:pPr>%s</w:pPr>" % props if props else "", content)


def picture(rid, drawing_id):
    return ('<w:r><w:drawing><wp:inline><wp:extent cx="9525" cy="9525"/><wp:docPr id="%d" name="Picture %d"/>'
            '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>'
            '<pic:nvPicPr><pic:cNvPr id="0" name="p.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>'
            '<a:blip r:embed="%s"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData></a:graphic></wp:inline>'
            '</w:drawing></w:r>' % (drawing_id, drawing_id, rid))


class Package:
    def __init__(self, body):
        self.parts = {}  # name -> (bytes, content type or None)
        self.rels = {"": [("rId1", REL + "officeDocument", "word/document.xml")], "word/document.xml": []}
        self.defaults = {"rels": "application/vnd.openxmlformats-package.relationships+xml", "xml": "application/xml"}
        self.part("word/document.xml", "<w:document %s><w:body>%s</w:body></w:document>" % (DECLARATIONS, body),
                  CT_WORD + "document.main+xml")

    def part(self, name, xml, content_type):
        self.parts[name] = ((HEAD + xml).encode() if isinstance(xml, str) else xml, content_type)
        return self

    def related(self, rid, kind, name, xml, content_type, holder="word/document.xml"):
        self.rels.setdefault(holder, []).append((rid, REL + kind, os.path.relpath(name, os.path.dirname(holder))))
        return self.part(name, xml, content_type)

    def root(self, kind, name, tag, content, rid):
        return self.related(rid, kind, "word/%s.xml" % name, "<w:%s %s>%s</w:%s>" % (tag, DECLARATIONS, content, tag),
                            CT_WORD + name + "+xml")

    def styles(self):
        return self.root("styles", "styles", "styles", STYLES, "rIdStyles")

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        overrides = "".join('<Override PartName="/%s" ContentType="%s"/>' % (n, t)
                            for n, (_, t) in sorted(self.parts.items()) if t and t != self.defaults.get(n.rsplit(".", 1)[-1]))
        defaults = "".join('<Default Extension="%s" ContentType="%s"/>' % (e, t) for e, t in sorted(self.defaults.items()))
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("[Content_Types].xml", HEAD + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/'
                       'content-types">%s%s</Types>' % (defaults, overrides))
            for holder, rels in self.rels.items():
                if not rels:
                    continue
                folder, name = os.path.split(holder)
                items = "".join('<Relationship Id="%s" Type="%s" Target="%s"%s/>'
                                % (i, t, target, ' TargetMode="External"' if target.startswith("http") else "")
                                for i, t, target in rels)
                z.writestr(os.path.join(folder, "_rels", name + ".rels"),
                           HEAD + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                           'relationships">%s</Relationships>' % items)
            for name, (data, _) in self.parts.items():
                z.writestr(name, data)


def master():
    body = (para(run("Master before the marker.")) +
            para('<w:bookmarkStart w:id="0" w:name="Anchor"/>' + run("Insert after @@FUZZ_MARKER@@ and keep this tail.")
                 + '<w:bookmarkEnd w:id="0"/>', '<w:pStyle w:val="Heading1"/>') +
            para(run("See note") + '<w:r><w:footnoteReference w:id="1"/></w:r>' + '<w:commentRangeStart w:id="0"/>'
                 + run("remark") + '<w:commentRangeEnd w:id="0"/><w:r><w:commentReference w:id="0"/></w:r>') +
            para(run("item"), '<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>') +
            para(picture("rIdImage", 1)) +
            para(run("Master after the marker.")) +
            '<w:sectPr><w:headerReference w:type="default" r:id="rIdHeader"/><w:pgSz w:w="12240" w:h="15840"/></w:sectPr>')
    p = Package(body).styles()
    p.root("numbering", "numbering", "numbering", NUMBERING, "rIdNumbering")
    p.root("footnotes", "footnotes", "footnotes",
           SEPARATORS.format("footnote") + '<w:footnote w:id="1">%s</w:footnote>' % para(run("A master note.")), "rIdFootnotes")
    p.root("comments", "comments", "comments",
           '<w:comment w:id="0" w:author="Ada"><w:p w14:paraId="10000001">%s</w:p></w:comment>' % run("A remark."), "rIdComments")
    p.related("rIdHeader", "header", "word/header1.xml", "<w:hdr %s>%s</w:hdr>" % (DECLARATIONS, para(run("Header"))),
              CT_WORD + "header+xml")
    p.defaults["png"] = "image/png"
    p.related("rIdImage", "image", "word/media/image1.png", PNG, "image/png")
    return p


def fields():
    body = (para('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> REF Target \\h </w:instrText></w:r>'
                 '<w:r><w:fldChar w:fldCharType="separate"/></w:r>' + run("shown") + '<w:r><w:fldChar w:fldCharType="end"/></w:r>') +
            para('<w:bookmarkStart w:id="3" w:name="Target"/>' + run("target") + '<w:bookmarkEnd w:id="3"/>') +
            para('<w:fldSimple w:instr=" PAGEREF Target "><w:r><w:t>1</w:t></w:r></w:fldSimple>'
                 '<w:hyperlink w:anchor="Target">%s</w:hyperlink>' % run("go")) +
            # A field whose end stands directly in the paragraph, as some generators write it.
            para('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>'
                 '<w:r><w:fldChar w:fldCharType="separate"/></w:r>' + run("@@FUZZ_MARKER@@") + '<w:fldChar w:fldCharType="end"/>') +
            SECTION)
    return Package(body)


def notes():
    body = (para(run("Text") + '<w:r><w:footnoteReference w:id="2"/></w:r>' + run(" more")
                 + '<w:r><w:endnoteReference w:id="2"/></w:r>') + SECTION)
    p = Package(body)
    p.root("footnotes", "footnotes", "footnotes",
           SEPARATORS.format("footnote") + '<w:footnote w:id="2">%s</w:footnote>' % para(run("Foot.")), "rIdFoot")
    p.root("endnotes", "endnotes", "endnotes",
           SEPARATORS.format("endnote") + '<w:endnote w:id="2">%s</w:endnote>' % para(run("End.")), "rIdEnd")
    return p


def comments():
    body = para('<w:commentRangeStart w:id="4"/>' + run("commented") + '<w:commentRangeEnd w:id="4"/>'
                '<w:r><w:commentReference w:id="4"/></w:r>') + SECTION
    p = Package(body)
    p.root("comments", "comments", "comments",
           '<w:comment w:id="4" w:author="Bo"><w:p w14:paraId="20000001">%s</w:p></w:comment>' % run("Why?"), "rIdC")
    p.part("word/commentsExtended.xml",
           '<w15:commentsEx %s><w15:commentEx w15:paraId="20000001" w15:done="0"/></w15:commentsEx>' % DECLARATIONS,
           CT_WORD + "commentsExtended+xml")
    p.rels["word/document.xml"].append(
        ("rIdEx", "http://schemas.microsoft.com/office/2011/relationships/commentsExtended", "commentsExtended.xml"))
    return p


def lists():
    body = (para(run("one"), '<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>') +
            para(run("two"), '<w:pStyle w:val="ListParagraph"/>') +
            para(run("three"), '<w:numPr><w:ilvl w:val="0"/><w:numId w:val="7"/></w:numPr>') + SECTION)
    p = Package(body).styles()
    p.root("numbering", "numbering", "numbering", NUMBERING, "rIdNum")
    return p


def header_and_picture():
    body = (para(picture("rIdPic", 1) + run("@@FUZZ_MARKER@@")) + para(picture("rIdPic", 2)) +
            '<w:sectPr><w:headerReference w:type="default" r:id="rIdHdr"/><w:footerReference w:type="default" r:id="rIdFtr"/>'
            '<w:pgSz w:w="15840" w:h="12240" w:orient="landscape"/></w:sectPr>')
    p = Package(body)
    p.defaults["png"] = "image/png"
    p.related("rIdPic", "image", "word/media/image1.png", PNG, "image/png")
    p.related("rIdHdr", "header", "word/header1.xml",
              "<w:hdr %s>%s</w:hdr>" % (DECLARATIONS, para(picture("rIdHdrPic", 3))), CT_WORD + "header+xml")
    p.related("rIdHdrPic", "image", "word/media/image2.png", PNG, "image/png", holder="word/header1.xml")
    p.related("rIdFtr", "footer", "word/footer1.xml", "<w:ftr %s>%s</w:ftr>" % (DECLARATIONS, para(run("Footer"))),
              CT_WORD + "footer+xml")
    p.rels["word/document.xml"].append(("rIdLink", REL + "hyperlink", "http://example.invalid/"))
    return p


def untyped_part():
    # A picture whose extension has no Default and no Override, and a part of an unknown kind.
    body = para(picture("rIdGif", 1) + picture("rIdOdd", 2)) + SECTION
    p = Package(body)
    p.related("rIdGif", "image", "word/media/image1.gif", b"GIF89a\x01\x00\x01\x00\x00\x00\x00;", None)
    p.related("rIdOdd", "image", "word/media/image2.qqq", b"odd bytes", None)
    return p


def tables_and_sections():
    cell = '<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/></w:tcPr>%s</w:tc>'
    table = ('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tblGrid><w:gridCol w:w="2000"/>'
             '<w:gridCol w:w="2000"/></w:tblGrid><w:tr>%s%s</w:tr></w:tbl>'
             % (cell % para(run("@@FUZZ_MARKER@@")), cell % para(run("b"))))
    body = (para(run("portrait")) +
            para("", '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/></w:sectPr>') + table +
            para(run("landscape")) + '<w:sectPr><w:pgSz w:w="15840" w:h="12240" w:orient="landscape"/></w:sectPr>')
    return Package(body)


def inline_containers():
    body = (para('<w:proofErr w:type="spellStart"/>' + run("speling") + '<w:proofErr w:type="spellEnd"/>'
                 '<w:permStart w:id="1" w:edGrp="everyone"/>' + run("free") + '<w:permEnd w:id="1"/>') +
            para('<w:smartTag w:uri="urn:x" w:element="place">%s</w:smartTag>' % run("Paris") +
                 '<w:customXml w:element="name">%s</w:customXml>' % run("@@FUZZ_MARKER@@") +
                 '<w:sdt><w:sdtPr><w:id w:val="12"/></w:sdtPr><w:sdtContent>%s</w:sdtContent></w:sdt>' % run("control")) +
            para('<w:ins w:id="5" w:author="A">%s</w:ins><w:del w:id="6" w:author="A"><w:r><w:delText>gone</w:delText></w:r></w:del>'
                 % run("new") + '<mc:AlternateContent><mc:Choice Requires="w14">%s</mc:Choice><mc:Fallback>%s</mc:Fallback>'
                 '</mc:AlternateContent>' % (run("choice"), run("fallback"))) + SECTION)
    return Package(body)


def document():
    body = (para(run("Inserted heading"), '<w:pStyle w:val="Heading1"/>') +
            para('<w:bookmarkStart w:id="0" w:name="Anchor"/>' + run("Inserted text") + '<w:bookmarkEnd w:id="0"/>'
                 + '<w:r><w:footnoteReference w:id="1"/></w:r>') +
            para(run("listed"), '<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>') + SECTION)
    p = Package(body).styles()
    p.root("numbering", "numbering", "numbering", NUMBERING, "rIdNumbering")
    p.root("footnotes", "footnotes", "footnotes",
           SEPARATORS.format("footnote") + '<w:footnote w:id="1">%s</w:footnote>' % para(run("Inserted note.")), "rIdFootnotes")
    return p


def main(folder):
    master().write(os.path.join(folder, "documents", "master.docx"))
    document().write(os.path.join(folder, "documents", "document.docx"))
    seeds = {"fields": fields, "notes": notes, "comments": comments, "lists": lists,
             "header-and-picture": header_and_picture, "untyped-part": untyped_part,
             "tables-and-sections": tables_and_sections, "inline-containers": inline_containers}
    for name, make in seeds.items():
        make().write(os.path.join(folder, "seeds", name + ".docx"))
    master().write(os.path.join(folder, "seeds", "master.docx"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
