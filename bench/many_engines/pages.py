"""The many-engine benchmark's web site: static pages for N engines and their engine files.

Each engine is a site of its own on its own port: a home page, a search page that says there
are 5 result pages, 5 result pages of 20 detail links, and 100 detail pages of about 32 KiB.
Even-numbered sites are UTF-8 (both transcoding switches on), odd ones GBK. Every fifth detail
page has no magnet link, so it gives no row.
"""
import os
import random

RESULT_PAGES = 5
LINKS_PER_PAGE = 20
DETAIL_BYTES = 32 * 1024
WORDS = ("磁力 资源 高清 字幕 合集 下载 种子 文件 大小 日期 电影 剧集 音乐 软件 "
         "release season episode remux bluray 1080p 2160p x265 hevc aac dts web-dl "
         "proper repack complete collection edition extended director cut").split()


def utf8_site(engine):
    return engine % 2 == 0


def encode(text, engine):
    return text.encode("utf-8" if utf8_site(engine) else "gbk")


def filler(rng, size):
    """Page text of `size` characters or so that compresses as real pages do."""
    parts = []
    length = 0
    while length < size:
        sentence = " ".join(rng.choice(WORDS) for _ in range(rng.randint(6, 16)))
        line = f'<p class="c{rng.randint(0, 9)}">{sentence} {rng.randint(0, 10**9)}</p>\n'
        parts.append(line)
        length += len(line.encode("utf-8"))
    return "".join(parts)


def detail_has_row(page, link):
    return (page * LINKS_PER_PAGE + link) % 5 != 0


def page_head(engine, title):
    charset = "utf-8" if utf8_site(engine) else "gbk"
    return f'<html><head><meta charset="{charset}"><title>{title}</title></head><body>\n'


def detail_page(rng, engine, page, link):
    number = (page - 1) * LINKS_PER_PAGE + link
    title = f"站点{engine} 资源 第{number}集 Release.{engine}.{number}.1080p.WEB-DL"
    head = page_head(engine, title) + f"<h1 class=t>{title}</h1>\n"
    fields = (f"<dd class=s>{rng.randint(1, 999)}.{rng.randint(0, 9)} GB</dd>\n"
              f"<dd class=f>{rng.randint(1, 200)}</dd>\n"
              f"<dd class=d>2024-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}</dd>\n")
    magnet = ""
    if detail_has_row(page, link):
        magnet = f"<a class=m href=magnet:?xt=urn:btih:{rng.getrandbits(160):040x}>磁力链接</a>\n"
    body = head + fields + magnet
    return body + filler(rng, DETAIL_BYTES - len(body.encode("utf-8"))) + "</body></html>\n"


def result_page(rng, engine, port, page):
    links = "".join(f"<li><a class=item href=http://127.0.0.1:{port}/e{engine}/d/{page}-{k}.html>资源{k}</a></li>\n"
                    for k in range(1, LINKS_PER_PAGE + 1))
    return page_head(engine, "搜索结果") + "<ul>\n" + links + "</ul>\n" + filler(rng, 4096) + "</body></html>\n"


def engine_file(engine, port):
    site = f"http://127.0.0.1:{port}/e{engine}/"
    switch = "是" if utf8_site(engine) else ""
    lines = [f"基准站{engine}", site, site + "search.html?q=", "", "共<b>", "</b>页",
             site + "list/", ".html?q=*", "<a class=item href=", ">",
             "<h1 class=t>", "</h1>", "<dd class=s>", "</dd>", "<dd class=f>", "</dd>",
             "<dd class=d>", "</dd>", "<a class=m href=", ">", switch, switch]
    return ("\r\n".join(lines) + "\r\n").encode("gbk")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def make_site(root, engines, first_port):
    """Writes www/ and conf/ under `root`; returns (addresses, rows served)."""
    addresses = []
    rows = 0
    for engine in range(1, engines + 1):
        rng = random.Random(engine)
        port = first_port + engine - 1
        base = f"http://127.0.0.1:{port}/e{engine}/"
        www = os.path.join(root, "www", f"e{engine}")
        write(os.path.join(www, "index.html"), encode(page_head(engine, "首页") + "<p>欢迎</p></body></html>\n", engine))
        write(os.path.join(www, "search.html"),
              encode(page_head(engine, "搜索") + f"<p>共<b>{RESULT_PAGES}</b>页</p>\n" + filler(rng, 2048) +
                     "</body></html>\n", engine))
        addresses += [base, base + "search.html?q=x"]
        for page in range(1, RESULT_PAGES + 1):
            write(os.path.join(www, "list", f"{page}.html"), encode(result_page(rng, engine, port, page), engine))
            addresses.append(f"{base}list/{page}.html?q=x")
            for link in range(1, LINKS_PER_PAGE + 1):
                write(os.path.join(www, "d", f"{page}-{link}.html"), encode(detail_page(rng, engine, page, link), engine))
                addresses.append(f"{base}d/{page}-{link}.html")
                rows += detail_has_row(page, link)
        write(os.path.join(root, "conf", f"e{engine:03d}.EG"), engine_file(engine, port))
    return addresses, rows


def nginx_config(root, engines, first_port, latency_ms, gzip):
    listens = "".join(f"    listen 127.0.0.1:{first_port + i};\n" for i in range(engines))
    return f"""load_module /usr/lib/nginx/modules/ngx_http_echo_module.so;
daemon off;
worker_processes 2;
worker_rlimit_nofile 16384;
pid {root}/nginx.pid;
error_log {root}/nginx-error.log warn;
events {{ worker_connections 8192; }}
http {{
    types {{ text/html html; }}
    default_type text/html;
    access_log off;
    client_body_temp_path {root}/tmp;
    proxy_temp_path {root}/tmp;
    fastcgi_temp_path {root}/tmp;
    uwsgi_temp_path {root}/tmp;
    scgi_temp_path {root}/tmp;
    keepalive_requests 100000;
    gzip {'on' if gzip else 'off'};
    server {{
{listens}        root {root}/www;
        location / {{ echo_sleep {latency_ms / 1000:.3f}; echo_exec @file; }}
        location @file {{ }}
    }}
}}
"""
